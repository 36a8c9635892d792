#pragma once
// Asynchronous loading of model templates and textures by key, with release.
//
// A key is a path relative to the store's root folder ("models/car_01.gltf",
// "sprites/dial_280.png"); keys that leave the root are refused. Files are read
// and parsed on one worker thread; completions are delivered on the main thread
// by Pump(), which the game loop calls once per frame. A fresh load never
// completes inside the call that started it: its completion arrives at the
// earliest in the first Pump of a later frame. A failed load completes with
// nothing (and logs why).

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace engine {

class ModelAsset;
class Texture;

/// What a load produced: a model template, a texture, or nothing.
using AssetResult = std::variant<std::monostate, std::shared_ptr<const ModelAsset>, std::shared_ptr<const Texture>>;

class AssetStore;

/// Shared state of one load. Handles point at it; the store keeps it until the
/// handle is released.
struct LoadOperation {
    std::string key;
    bool done = false;
    bool released = false;
    long startPump = 0;  ///< Pump count when the load started
    AssetResult result;
    std::vector<std::function<void(const AssetResult&)>> completed;
};

/// A handle of one load. Empty (not valid) when default-made or after Release.
class LoadHandle {
public:
    LoadHandle() = default;

    /// Points at a load that has not been released.
    bool IsValid() const { return op_ && !op_->released; }
    /// True when finished (with or without a result) and for empty or released
    /// handles, matching the "start a new load when done" rule of callers.
    bool IsDone() const { return !IsValid() || op_->done; }
    /// The model template, or null while loading, after a failure or release.
    std::shared_ptr<const ModelAsset> Model() const;
    std::shared_ptr<const Texture> GetTexture() const;
    const std::string& Key() const;

    /// Runs `fn` with the result on the main thread when the load completes; on
    /// a finished load at the next Pump. Never runs inside this call.
    void OnCompleted(std::function<void(const AssetResult&)> fn) const;

private:
    friend class AssetStore;
    explicit LoadHandle(std::shared_ptr<LoadOperation> op, AssetStore* store) : op_(std::move(op)), store_(store) {}
    std::shared_ptr<LoadOperation> op_;
    AssetStore* store_ = nullptr;
};

/// Owns the worker thread and every unreleased result. One per app (or test);
/// `Main()` is the one the game uses. Pump, Load and Release on the main thread.
class AssetStore {
public:
    explicit AssetStore(std::filesystem::path root);
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    /// Starts loading a glTF model (.gltf/.glb) or an image (.png/.jpg/.tga/.bmp).
    LoadHandle LoadAsync(const std::string& key);
    /// Drops the result held for this handle; the handle stops being valid. An
    /// in-flight load is not cancelled: use Release only on done handles.
    void Release(LoadHandle& handle);

    /// Delivers finished loads; call once per frame on the main thread.
    void Pump();
    /// Loads in flight or awaiting delivery.
    size_t Pending() const;
    /// Runs Pump until nothing is pending or `maxPumps` passed (tests, tools). Before each Pump it
    /// waits until every load asked for has been read, so which completions arrive together, and
    /// in what order, never depends on how fast the worker was: a tool that drains after each
    /// step gets the same run every time.
    void Drain(int maxPumps = 100000);

    static AssetStore* Main() { return main_; }
    static void SetMain(AssetStore* store) { main_ = store; }

private:
    friend class LoadHandle;
    void Worker();
    void Finish(const std::shared_ptr<LoadOperation>& op);
    void WaitUntilRead();
    std::filesystem::path Resolve(const std::string& key) const;

    std::filesystem::path root_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable read_;  // a load was read
    std::deque<std::shared_ptr<LoadOperation>> jobs_;
    std::vector<std::pair<std::shared_ptr<LoadOperation>, AssetResult>> finished_;
    std::vector<std::shared_ptr<LoadOperation>> lateSubscribers_;
    size_t inFlight_ = 0;
    long pumps_ = 0;
    bool stopping_ = false;
    std::thread worker_;
    static inline AssetStore* main_ = nullptr;
};

}  // namespace engine
