/*
 * Loads models and textures on one worker thread and hands the results over on the thread that
 * calls Pump. LoadAsync queues an operation, the worker reads the file and parks the result in
 * finished_, and Pump copies it into the operation, marks it done and calls the listeners. The
 * mutex guards the queues and the in-flight count. The worker reads only an operation's key, so
 * its result and flags can be used without the lock on the pumping thread. Nothing completes
 * unless Pump or Drain is called.
 */
#include "platform/assets/AssetStore.h"

#include <algorithm>

#include "platform/assets/GltfReader.h"
#include "platform/assets/ModelAsset.h"
#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"

namespace engine {

std::shared_ptr<const ModelAsset> LoadHandle::Model() const {
    if (!IsValid() || !op_->done) return nullptr;
    // get_if gives null when the result holds another type, so asking a loaded texture for its
    // model returns nullptr, just as a failed load does.
    auto* m = std::get_if<std::shared_ptr<const ModelAsset>>(&op_->result);
    return m ? *m : nullptr;
}

std::shared_ptr<const Texture> LoadHandle::GetTexture() const {
    if (!IsValid() || !op_->done) return nullptr;
    auto* t = std::get_if<std::shared_ptr<const Texture>>(&op_->result);
    return t ? *t : nullptr;
}

const std::string& LoadHandle::Key() const {
    // A static string, so that the returned reference stays valid for a handle without an
    // operation.
    static const std::string kNone;
    return op_ ? op_->key : kNone;
}

void LoadHandle::OnCompleted(std::function<void(const AssetResult&)> fn) const {
    if (!op_ || !fn) return;
    op_->completed.push_back(std::move(fn));
    if (op_->done && store_ != nullptr) {
        // The operation's own Pump has passed, so it is queued again and the listener runs in the
        // next Pump, not inside this call. Subscribing twice queues it twice, which is harmless:
        // the first Finish empties the listener list. The list is changed without the mutex, so
        // call this on the pumping thread.
        store_->lateSubscribers_.push_back(op_);
    }
}

// The worker starts running as soon as worker_ is constructed, so the members it uses must be
// declared before it in the class.
AssetStore::AssetStore(std::filesystem::path root) : root_(std::move(root)), worker_([this] { Worker(); }) {}

AssetStore::~AssetStore() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Waits for the file being read, if any; jobs still queued are dropped and their listeners are
    // not called.
    worker_.join();
    if (main_ == this) main_ = nullptr;
}

std::filesystem::path AssetStore::Resolve(const std::string& key) const {
    std::filesystem::path rel = std::filesystem::path(key).lexically_normal();
    // Checked after normalising, so "cars/../a.png" resolves to a.png under the root while
    // "cars/../../a.png" becomes "../a.png" and yields an empty path, which ReadAsset reports.
    if (key.empty() || rel.is_absolute() || rel.has_root_name() || *rel.begin() == "..") {
        return {};
    }
    return root_ / rel;
}

LoadHandle AssetStore::LoadAsync(const std::string& key) {
    auto op = std::make_shared<LoadOperation>();
    op->key = key;
    op->startPump = pumps_;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(op);
        ++inFlight_;
    }
    wake_.notify_one();
    return LoadHandle(op, this);
}

namespace {

// Every failure handled here returns an empty result, so a failed load still completes and its
// listeners are told.
AssetResult ReadAsset(const std::filesystem::path& file, const std::string& key) {
    if (file.empty()) {
        log::Error("Asset key {} is outside the content folder", key);
        return {};
    }
    std::string ext = file.extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative char values,
    // which non-ASCII names can contain.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".gltf" || ext == ".glb") {
        std::string error;
        auto model = ReadGltf(file, error);
        if (!model) {
            log::Error("Cannot load model {}: {}", key, error);
            return {};
        }
        model->key = key;
        return std::shared_ptr<const ModelAsset>(std::move(model));
    }
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".tga" || ext == ".bmp") {
        auto img = Image::Load(file);
        if (!img) return {};
        return std::shared_ptr<const Texture>(std::make_shared<Texture>(std::move(*img)));
    }
    log::Error("Cannot load {}: unknown asset kind", key);
    return {};
}

}  // namespace

void AssetStore::Worker() {
    for (;;) {
        std::shared_ptr<LoadOperation> op;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            op = jobs_.front();
            jobs_.pop_front();
        }
        // Read without holding the lock, so that LoadAsync and Pump do not wait for the disk.
        AssetResult result = ReadAsset(Resolve(op->key), op->key);
        {
            std::lock_guard lock(mutex_);
            finished_.emplace_back(op, std::move(result));
        }
        read_.notify_all();
    }
}

void AssetStore::Finish(const std::shared_ptr<LoadOperation>& op) {
    // Listeners may subscribe further actions or start new loads while we call them.
    auto listeners = std::move(op->completed);
    op->completed.clear();
    for (auto& fn : listeners) {
        // A release during loading does not stop the read; it only makes the listeners receive an
        // empty result.
        fn(op->released ? AssetResult{} : op->result);
    }
}

void AssetStore::Pump() {
    ++pumps_;
    std::vector<std::shared_ptr<LoadOperation>> ready;
    {
        std::lock_guard lock(mutex_);
        auto split = std::stable_partition(finished_.begin(), finished_.end(),
                                           [&](const auto& f) { return f.first->startPump >= pumps_; });
        for (auto it = split; it != finished_.end(); ++it) {
            it->first->result = std::move(it->second);
            it->first->done = true;
            ready.push_back(it->first);
            --inFlight_;
        }
        finished_.erase(split, finished_.end());
    }
    auto late = std::move(lateSubscribers_);
    lateSubscribers_.clear();
    ready.insert(ready.end(), late.begin(), late.end());
    // Listeners run after the lock is gone, because one that calls LoadAsync would otherwise
    // deadlock on the mutex. The whole batch is already marked done, so a listener can use other
    // loads from it.
    for (const auto& op : ready) {
        Finish(op);
    }
}

size_t AssetStore::Pending() const {
    std::lock_guard lock(mutex_);
    return inFlight_ + lateSubscribers_.size();
}

void AssetStore::Drain(int maxPumps) {
    // The limit matters when listeners keep starting new loads: each round could leave more
    // pending, and the loop would not end.
    for (int i = 0; i < maxPumps && Pending() > 0; ++i) {
        WaitUntilRead();
        Pump();
    }
}

// Every load in flight is either waiting for the worker, being read, or read and waiting for a
// Pump: all are read once as many are finished as are in flight.
void AssetStore::WaitUntilRead() {
    std::unique_lock lock(mutex_);
    // With nothing in flight both sides are 0 and this returns at once, so Drain can still pump
    // late subscribers.
    read_.wait(lock, [&] { return stopping_ || finished_.size() == inFlight_; });
}

void AssetStore::Release(LoadHandle& handle) {
    if (!handle.op_) return;
    if (!handle.op_->released) {
        // The flag and the cleared result belong to the shared operation, so other handles on it
        // lose the asset too. Releasing the same handle again does nothing, as its op_ is already
        // null.
        handle.op_->released = true;
        handle.op_->result = {};
    }
    handle.op_.reset();
}

}  // namespace engine
