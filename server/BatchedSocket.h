#pragma once
// Batched system calls for the room server's ENet socket.
//
// ENet sends each datagram with its own sendmsg and reads each with its own
// recvmsg. On a busy server that is hundreds of thousands of system calls a
// second, and the cost of entering the kernel rivals the work of the network
// stack itself. libenet calls its socket functions (enet_socket_send,
// enet_socket_receive, enet_socket_wait) through its procedure linkage table,
// so the definitions in BatchedSocket.cpp take their place in the process:
// while a Scope is open on the servicing thread, datagrams ENet sends on that
// socket are copied into a queue that leaves with one sendmmsg, datagrams are
// read up to 64 at a time with recvmmsg, and the queue is flushed before ENet
// waits on the socket. Any other socket, any other thread and any call
// outside a Scope goes straight to ENet's own functions, so the game's client
// in the same process is untouched.
//
// Should libenet ever bind these calls internally, the server still works,
// unbatched; the first batched call logs "server: socket I/O batched".

#include "server/Metrics.h"

#include <enet/enet.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <memory>

namespace server {

class BatchedSocket {
public:
    BatchedSocket(ENetSocket socket, Metrics& metrics);
    ~BatchedSocket();
    BatchedSocket(const BatchedSocket&) = delete;
    BatchedSocket& operator=(const BatchedSocket&) = delete;

    /// While a Scope lives, ENet's calls on the socket from this thread are
    /// batched; its end sends whatever is still queued.
    class Scope {
    public:
        explicit Scope(BatchedSocket& socket);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BatchedSocket* previous;
    };

    /// Sends every queued datagram.
    void Flush();
    /// False while the socket may hold datagrams ENet has not asked for yet:
    /// its last read found more (ENet reads at most 256 per service call).
    bool Drained() const { return drained; }

    /// The batched socket of this thread's open Scope if it is `socket`, else null.
    static BatchedSocket* Current(ENetSocket socket);

    /// ENet's socket calls, with ENet's results: bytes, 0 for "would block", -1 for an error.
    int Send(const ENetAddress& to, const ENetBuffer* buffers, size_t bufferCount);
    int Receive(ENetAddress* from, ENetBuffer* buffers, size_t bufferCount);
    /// Before ENet waits: flushes, and reports readable at once when read datagrams are still queued.
    bool ReadyWithoutWaiting(enet_uint32* condition);

private:
    static constexpr size_t kBatch = 64;

    struct Datagram {
        sockaddr_in peer{};
        uint32_t size = 0;
        bool truncated = false;
        uint8_t data[ENET_PROTOCOL_MAXIMUM_MTU];
    };
    /// Datagrams with their message headers, wired to them once.
    struct Queue {
        Queue();
        std::array<Datagram, kBatch> datagrams;
        std::array<mmsghdr, kBatch> headers{};
        std::array<iovec, kBatch> parts{};
        size_t count = 0;
        size_t next = 0;  ///< receive side: the next datagram to hand to ENet
    };

    /// Reads the next batch; false when nothing is waiting (`error` set when the socket failed).
    bool Refill(bool& error);
    void CountDropped(size_t dropped);

    ENetSocket socket;
    Metrics& metrics;
    std::unique_ptr<Queue> out;
    std::unique_ptr<Queue> in;
    int64_t lastDropLogMs = -1000000;
    bool drained = true;
};

}  // namespace server
