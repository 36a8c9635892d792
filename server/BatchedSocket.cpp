/*
 * Takes over ENet's socket functions to move datagrams in batches instead of one system call each.
 * A Scope makes a BatchedSocket current for its thread; the enet_socket_* functions at the end
 * look it up and use it if the socket matches, else they call libenet's own versions. Send copies
 * datagrams into `out` until the batch is full, ENet is about to wait or the scope ends, and Flush
 * then passes the batch to the sender. Receive hands out datagrams from `in` and refills it from
 * the kernel when it is used up.
 */
#include "server/BatchedSocket.h"

#include "platform/core/Log.h"

#include <dlfcn.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace server {

namespace {

// One per thread, so threads serving different sockets do not see each other's batches.
thread_local BatchedSocket* current = nullptr;

using SendFn = int (*)(ENetSocket, const ENetAddress*, const ENetBuffer*, size_t);
using ReceiveFn = int (*)(ENetSocket, ENetAddress*, ENetBuffer*, size_t);
using WaitFn = int (*)(ENetSocket, enet_uint32*, enet_uint32);

// ENet's own definition of a socket function: the next one after ours.
template <class Fn>
Fn Next(const char* name) {
    const auto fn = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
    if (!fn) engine::log::Error("server: {} not found in libenet", name);
    return fn;
}

void LogBatchedOnce() {
    static std::atomic<bool> logged{false};
    // The relaxed load keeps the usual case cheap; the exchange decides which thread logs if
    // several arrive together.
    if (logged.load(std::memory_order_relaxed) || logged.exchange(true)) return;
    engine::log::Info("server: socket I/O batched (sendmmsg/recvmmsg)");
}

}  // namespace

BatchedSocket::BatchedSocket(ENetSocket s, Metrics& m, bool sendThread)
    : socket(s),
      metrics(m),
      sender(s, sendThread),
      out(std::make_unique<DatagramBatch>()),
      in(std::make_unique<DatagramBatch>()) {}

BatchedSocket::~BatchedSocket() {
    // Keeps the thread from using a destroyed object, and the Scope destructor from flushing it.
    if (current == this) current = nullptr;
}

BatchedSocket::Scope::Scope(BatchedSocket& s) : previous(current) { current = &s; }

// Sends what is still queued, so nothing waits for the next scope, then restores the previous
// socket, which lets scopes nest.
BatchedSocket::Scope::~Scope() {
    if (current) current->Flush();
    current = previous;
}

BatchedSocket* BatchedSocket::Current(ENetSocket s) { return current && current->socket == s ? current : nullptr; }

int BatchedSocket::Send(const ENetAddress& to, const ENetBuffer* buffers, size_t bufferCount) {
    LogBatchedOnce();
    // Makes room first, so the slot taken below is within the batch.
    if (out->count == DatagramBatch::kSize) Flush();
    DatagramBatch::Datagram& d = out->datagrams[out->count];
    size_t size = 0;
    for (size_t i = 0; i < bufferCount; ++i) {
        // The count has not been raised yet, so a datagram that does not fit leaves the batch as
        // it was and its slot is reused.
        if (size + buffers[i].dataLength > sizeof d.data) return -1;
        std::memcpy(d.data + size, buffers[i].data, buffers[i].dataLength);
        size += buffers[i].dataLength;
    }
    d.size = uint32_t(size);
    d.peer = sockaddr_in{};
    d.peer.sin_family = AF_INET;
    // ENet keeps the port in host byte order but the address in network order, so just the port is
    // converted.
    d.peer.sin_port = htons(to.port);
    d.peer.sin_addr.s_addr = to.host;
    out->count++;
    // Reports success although the datagram is merely queued. A later failure shows up in the
    // dropped count, not here.
    return int(size);
}

void BatchedSocket::Flush() {
    // The sender takes ownership of the filled batch and gives back one to go on with.
    if (out->count != 0) out = sender.Send(std::move(out));
    // Done even with nothing to send, so that counts from earlier batches still reach the metrics.
    CollectSendCounts();
}

void BatchedSocket::CollectSendCounts() {
    metrics.totals.datagramsOut += sender.TakeSent();
    metrics.totals.sendsDropped += sender.TakeDropped();
}

bool BatchedSocket::Refill(bool& error) {
    // The kernel overwrites this length with the actual address size, so it is reset before each
    // call.
    for (mmsghdr& header : in->headers) header.msg_hdr.msg_namelen = sizeof(sockaddr_in);
    // Emptied first, so a failed read leaves nothing to hand out twice.
    in->count = in->next = 0;
    int n = 0;
    do n = recvmmsg(socket, in->headers.data(), unsigned(DatagramBatch::kSize), MSG_DONTWAIT, nullptr);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        // An empty socket is the normal end of reading, not an error.
        error = n < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
        return false;
    }
    for (size_t i = 0; i < size_t(n); ++i) {
        in->datagrams[i].size = in->headers[i].msg_len;
        in->datagrams[i].truncated = (in->headers[i].msg_hdr.msg_flags & MSG_TRUNC) != 0;
    }
    in->count = size_t(n);
    metrics.totals.datagramsIn += uint64_t(n);
    return true;
}

// Hands ENet the next datagram. One too large for ENet's buffers is dropped
// here; ENet's own receive reports it as a socket error, which ends the
// service call for every peer.
int BatchedSocket::Receive(ENetAddress* from, ENetBuffer* buffers, size_t bufferCount) {
    LogBatchedOnce();
    for (;;) {
        bool error = false;
        if (in->next == in->count && !Refill(error)) {
            drained = true;
            return error ? -1 : 0;
        }
        drained = false;
        const DatagramBatch::Datagram& d = in->datagrams[in->next++];
        size_t room = 0;
        for (size_t i = 0; i < bufferCount; ++i) room += buffers[i].dataLength;
        // Goes on to the next datagram, because returning 0 would tell ENet that nothing is left
        // to read.
        if (d.truncated || d.size > room) continue;
        size_t copied = 0;
        // Spreads the datagram over the buffers in order: 1200 bytes into buffers of 1000 and 500
        // become 1000 and 200.
        for (size_t i = 0; i < bufferCount && copied < d.size; ++i) {
            const size_t part = std::min<size_t>(buffers[i].dataLength, d.size - copied);
            std::memcpy(buffers[i].data, d.data + copied, part);
            copied += part;
        }
        if (from) {
            from->host = d.peer.sin_addr.s_addr;
            from->port = ntohs(d.peer.sin_port);
        }
        return int(d.size);
    }
}

// Called before ENet waits. Queued datagrams go out first, or they would sit there during the
// wait. Datagrams left in `in` have already been taken from the kernel, so a real wait would not
// notice them; they are reported as readable at once.
bool BatchedSocket::ReadyWithoutWaiting(enet_uint32* condition) {
    Flush();
    if (!(*condition & ENET_SOCKET_WAIT_RECEIVE) || in->next == in->count) return false;
    *condition = ENET_SOCKET_WAIT_RECEIVE;
    return true;
}

}  // namespace server

// The definitions libenet's calls resolve to (see BatchedSocket.h).
extern "C" {

int enet_socket_send(ENetSocket socket, const ENetAddress* address, const ENetBuffer* buffers, size_t bufferCount) {
    // Batching needs a destination for each datagram, so a send without an address goes to
    // libenet.
    if (server::BatchedSocket* batched = server::BatchedSocket::Current(socket); batched && address)
        return batched->Send(*address, buffers, bufferCount);
    // Looked up once, on the first call that gets here; if the lookup fails, such calls return -1.
    static const auto next = server::Next<server::SendFn>("enet_socket_send");
    return next ? next(socket, address, buffers, bufferCount) : -1;
}

int enet_socket_receive(ENetSocket socket, ENetAddress* address, ENetBuffer* buffers, size_t bufferCount) {
    if (server::BatchedSocket* batched = server::BatchedSocket::Current(socket))
        return batched->Receive(address, buffers, bufferCount);
    static const auto next = server::Next<server::ReceiveFn>("enet_socket_receive");
    return next ? next(socket, address, buffers, bufferCount) : -1;
}

int enet_socket_wait(ENetSocket socket, enet_uint32* condition, enet_uint32 timeout) {
    // Returning 0 means success to ENet, which then reads the result from `condition`.
    if (server::BatchedSocket* batched = server::BatchedSocket::Current(socket);
        batched && batched->ReadyWithoutWaiting(condition))
        return 0;
    static const auto next = server::Next<server::WaitFn>("enet_socket_wait");
    return next ? next(socket, condition, timeout) : -1;
}

}  // extern "C"
