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
// With `sendThread`, the queued datagrams leave from a thread of their own
// (DatagramSender), so the servicing thread goes on meanwhile.
//
// Should libenet ever bind these calls internally, the server still works,
// unbatched; the first batched call logs "server: socket I/O batched".

#include "server/DatagramBatch.h"
#include "server/DatagramSender.h"
#include "server/Metrics.h"

#include <enet/enet.h>

#include <cstdint>
#include <memory>

namespace server {

class BatchedSocket {
public:
    BatchedSocket(ENetSocket socket, Metrics& metrics, bool sendThread = false);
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

    /// Sends every queued datagram (hands them to the send thread, if there is one).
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
    /// Reads the next batch; false when nothing is waiting (`error` set when the socket failed).
    bool Refill(bool& error);
    void CollectSendCounts();

    ENetSocket socket;
    Metrics& metrics;
    DatagramSender sender;
    std::unique_ptr<DatagramBatch> out;
    std::unique_ptr<DatagramBatch> in;
    bool drained = true;
};

}  // namespace server
