/*
 * Sends batches of datagrams through sendmmsg, either directly inside Send or on a worker thread.
 * With a worker, filled batches reach it through pending and return empty through spare, both
 * guarded by the mutex, while the system call runs unlocked. Each batch moves by unique_ptr, so
 * one side owns it at a time.
 */
#include "server/DatagramSender.h"

#include "platform/core/Log.h"
#include "server/ThreadName.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace server {

namespace {

int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

DatagramSender::DatagramSender(ENetSocket s, bool ownThread) : socket(s) {
    if (!ownThread) return;
    thread = std::thread([this] {
        NameThisThread("send");
        Run();
    });
}

DatagramSender::~DatagramSender() {
    if (!thread.joinable()) return;
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, or the worker could check its condition, miss the change and sleep
        // through the notify.
        stopping = true;
    }
    handedOver.notify_one();
    thread.join();
}

std::unique_ptr<DatagramBatch> DatagramSender::Send(std::unique_ptr<DatagramBatch> batch) {
    if (!thread.joinable()) {
        SendNow(*batch);
        return batch;
    }
    std::unique_lock lock(mutex);
    pending.push_back(std::move(batch));
    handedOver.notify_one();
    return TakeSpare(lock);
}

std::unique_ptr<DatagramBatch> DatagramSender::TakeSpare(std::unique_lock<std::mutex>& lock) {
    if (spare.empty() && batches < kMaxBatches) {
        ++batches;
        // A batch holds 64 datagram buffers, so it is allocated without keeping the worker from
        // the lock.
        lock.unlock();
        return std::make_unique<DatagramBatch>();
    }
    returned.wait(lock, [this] { return !spare.empty(); });
    auto batch = std::move(spare.back());
    spare.pop_back();
    return batch;
}

void DatagramSender::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        handedOver.wait(lock, [this] { return stopping || !pending.empty(); });
        // Tests pending rather than stopping, so batches already handed over still leave before
        // the thread ends.
        if (pending.empty()) return;
        auto batch = std::move(pending.front());
        pending.pop_front();
        lock.unlock();
        SendNow(*batch);
        lock.lock();
        spare.push_back(std::move(batch));
        returned.notify_one();
    }
}

// A datagram the kernel refuses is skipped; a full send buffer drops the rest
// of the batch, as ENet drops an unreliable datagram it cannot send (ENet
// resends reliable data on its own).
void DatagramSender::SendNow(DatagramBatch& batch) {
    for (size_t i = 0; i < batch.count; ++i) batch.parts[i].iov_len = batch.datagrams[i].size;
    size_t done = 0;
    while (done < batch.count) {
        // The kernel may take only part of the batch; the loop goes on from the first unsent
        // datagram.
        const int n = sendmmsg(socket, batch.headers.data() + done, unsigned(batch.count - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += size_t(n);
            sent.fetch_add(uint64_t(n), std::memory_order_relaxed);
            continue;
        }
        if (errno == EINTR) continue;
        // If 20 of 64 have left when the buffer fills, 44 are lost; another error costs just the
        // one datagram.
        const size_t lost = errno == EAGAIN || errno == ENOBUFS ? batch.count - done : 1;
        CountDropped(lost);
        done += lost;
    }
    batch.count = 0;
}

void DatagramSender::CountDropped(size_t count) {
    dropped.fetch_add(count, std::memory_order_relaxed);
    droppedSoFar += count;
    const int64_t now = SteadyMs();
    // Logs at most once a second; droppedSoFar includes the drops left unlogged.
    if (now - lastDropLogMs < 1000) return;
    lastDropLogMs = now;
    engine::log::Warn("server: {} datagrams could not be sent ({}); {} so far", count, std::strerror(errno),
                      droppedSoFar);
}

}  // namespace server
