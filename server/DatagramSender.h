#pragma once
// Sends a game loop's batches of datagrams, on the loop's own thread or on a
// thread of its own.
//
// On a busy loop most of a pass is the kernel's work of sending (on loopback
// the sender also pays for delivering into every receiver's socket). With a
// thread of its own, the loop hands a filled batch over and goes on reading
// and relaying while the batch leaves; batches leave in the order they were
// handed over, so what a peer receives keeps its order. When the thread falls
// behind by every spare batch, the loop waits for one: the back-pressure a
// loop sending by itself has.

#include "server/DatagramBatch.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

class DatagramSender {
public:
    DatagramSender(ENetSocket socket, bool ownThread);
    /// Sends what is still handed over, then ends the thread.
    ~DatagramSender();
    DatagramSender(const DatagramSender&) = delete;
    DatagramSender& operator=(const DatagramSender&) = delete;

    /// Sends `batch` (now, or on the thread) and gives back an empty batch to fill next.
    std::unique_ptr<DatagramBatch> Send(std::unique_ptr<DatagramBatch> batch);

    /// Datagrams sent, and dropped, since the last call.
    uint64_t TakeSent() { return sent.exchange(0, std::memory_order_relaxed); }
    uint64_t TakeDropped() { return dropped.exchange(0, std::memory_order_relaxed); }

private:
    /// Batches one loop may have in flight: 32 x 64 datagrams of up to 4 KB.
    static constexpr size_t kMaxBatches = 32;

    void SendNow(DatagramBatch& batch);
    void CountDropped(size_t count);
    std::unique_ptr<DatagramBatch> TakeSpare(std::unique_lock<std::mutex>& lock);
    void Run();

    ENetSocket socket;
    std::atomic<uint64_t> sent{0};
    std::atomic<uint64_t> dropped{0};
    uint64_t droppedSoFar = 0;  ///< sending side only, for the log
    int64_t lastDropLogMs = -1000000;

    std::mutex mutex;
    std::condition_variable handedOver;
    std::condition_variable returned;
    std::deque<std::unique_ptr<DatagramBatch>> pending;
    std::vector<std::unique_ptr<DatagramBatch>> spare;
    size_t batches = 0;  ///< allocated, in flight or spare
    bool stopping = false;
    std::thread thread;
};

}  // namespace server
