/*
 * Turns an id into a list index and uses that index for both the catalogue entry and its load
 * handle, so the two lists run in parallel. Handles are created on the first request, and loads
 * and releases go through whichever store Store picks at that moment. The order of the catalogue
 * must therefore stay fixed while handles are in use.
 */
#include "vehicles/assembly/CarResourceManager.h"

#include "platform/core/Log.h"

namespace baton {

CarResourceManager::CarResourceManager() { instance_ = this; }

CarResourceManager::~CarResourceManager() {
    // A newer manager may have taken over the static pointer, and clearing it unconditionally
    // would hide that one.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

engine::AssetStore* CarResourceManager::Store() const {
    engine::AssetStore* s = store ? store.get() : engine::AssetStore::Main();
    if (s == nullptr) {
        engine::log::Error("No asset store to load car resources from");
    }
    return s;
}

int CarResourceManager::Find(const std::string& id) const {
    if (carResourcesHolder != nullptr) {
        const auto& list = carResourcesHolder->carResources;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].id == id) {
                return static_cast<int>(i);
            }
        }
    }
    engine::log::Error("Car resource with Id:({}) not found", id);
    return -1;
}

Blueprint CarResourceManager::GetBlueprint(const std::string& id, BlueprintCallback callback) {
    int i = Find(id);
    engine::AssetStore* s = Store();
    if (i < 0 || s == nullptr) {
        return nullptr;
    }
    // Grows to the full catalogue size, so the index from Find is valid below; handles already
    // present keep their loads.
    if (handles_.size() <= static_cast<size_t>(i)) {
        handles_.resize(carResourcesHolder->carResources.size());
    }
    return handles_[i].Load(*s, carResourcesHolder->carResources[i].reference, std::move(callback));
}

void CarResourceManager::Release(const std::string& id) {
    int i = Find(id);
    if (i >= 0 && static_cast<size_t>(i) < handles_.size() && Store() != nullptr) {
        handles_[i].Release(*Store());
    }
}

void CarResourceManager::ReleaseAll() {
    if (Store() == nullptr) {
        return;
    }
    for (auto& h : handles_) {
        h.Release(*Store());
    }
}

void CarResourceManager::OnDestroy() {
    ReleaseAll();
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

}  // namespace baton
