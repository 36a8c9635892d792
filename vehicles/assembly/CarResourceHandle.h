#pragma once
// The run-time side of one car resource entry (data/CarResource.h holds the
// designer record): the handle of its most recent asynchronous load.
//
// States: empty (no valid handle) -> loading -> loaded -> released (not valid)
// -> loading again on the next request. A load that finished without a result
// counts as done, so the next request starts a fresh load.

#include <functional>
#include <memory>
#include <string>

#include "platform/assets/AssetStore.h"

namespace engine {
class ModelAsset;
}

namespace baton {

/// A loaded model template (car body, wheel set or airplane); shared by everyone
/// who asked for its id until the entry is released.
using Blueprint = std::shared_ptr<const engine::ModelAsset>;
using BlueprintCallback = std::function<void(Blueprint)>;

class CarResourceHandle {
public:
    /// The template when the handle is valid and loaded, otherwise null.
    Blueprint LoadedObject() const { return handler_.Model(); }

    /// Returns the loaded template at once (the callback is then neither called
    /// nor kept). Otherwise starts a load of `reference` from `store` unless one
    /// is in flight, subscribes `callback` (may be empty) to its completion and
    /// returns null; the callback then receives the template, or null on failure.
    Blueprint Load(engine::AssetStore& store, const std::string& reference, BlueprintCallback callback);

    /// Hands a valid, finished load back to the store (the template is unloaded
    /// for every user); an empty, released or still-loading handle is left alone.
    void Release(engine::AssetStore& store);

    bool IsLoading() const { return handler_.IsValid() && !handler_.IsDone(); }

private:
    engine::LoadHandle handler_;
};

}  // namespace baton
