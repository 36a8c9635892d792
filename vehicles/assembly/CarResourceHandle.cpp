/*
 * Keeps one model load per catalogue entry behind a single handle.
 */
#include "vehicles/assembly/CarResourceHandle.h"

#include "platform/assets/ModelAsset.h"

namespace baton {

Blueprint CarResourceHandle::Load(engine::AssetStore& store, const std::string& reference, BlueprintCallback callback) {
    if (Blueprint loaded = LoadedObject()) {
        return loaded;
    }
    // Getting here with a done handle means it holds no model, so a new load replaces it. A load
    // still in flight is kept and only gains one more subscriber.
    if (handler_.IsDone()) {
        handler_ = store.LoadAsync(reference);
    }
    handler_.OnCompleted([callback = std::move(callback)](const engine::AssetResult& result) {
        if (!callback) {
            return;
        }
        auto* model = std::get_if<std::shared_ptr<const engine::ModelAsset>>(&result);
        callback(model ? *model : nullptr);
    });
    return LoadedObject();
}

void CarResourceHandle::Release(engine::AssetStore& store) {
    if (handler_.IsValid() && handler_.IsDone()) {
        store.Release(handler_);
    }
}

}  // namespace baton
