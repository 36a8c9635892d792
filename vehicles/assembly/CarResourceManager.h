#pragma once
// Hands out car body and wheel set templates by id: the first request starts an
// asynchronous load, later requests get the loaded template, a release unloads
// it for every user. One per scene that shows or spawns cars.
//
// Calling pattern: call GetBlueprint(id, cb); if it returned a template use it
// at once, otherwise let `cb` do that work later. Exactly one of the two
// happens (a fresh load never completes inside GetBlueprint). There is no
// reference count: one release by anybody unloads the template.

#include <string>
#include <vector>

#include "data/CarResourcesSO.h"
#include "platform/core/Component.h"
#include "vehicles/assembly/CarResourceHandle.h"

namespace baton {

class CarResourceManager : public engine::Component {
public:
    /// The live manager, set when one is created (null when none is alive).
    static CarResourceManager* Instance() { return instance_; }

    CarResourceManager();
    ~CarResourceManager() override;

    /// The catalogue to search (not owned; must outlive the manager).
    const CarResourcesSO* carResourcesHolder = nullptr;
    /// The store to load from (kept alive by the manager); null means
    /// engine::AssetStore::Main().
    std::shared_ptr<engine::AssetStore> store;

    /// The template of `id` if loaded, else null with `callback` called later.
    /// An unknown id logs "Car resource with Id:(<id>) not found", returns null
    /// and never calls the callback.
    Blueprint GetBlueprint(const std::string& id, BlueprintCallback callback);
    /// Releases the entry of `id` (unknown ids log the same error).
    void Release(const std::string& id);
    /// Releases every entry of the catalogue, in list order.
    void ReleaseAll();

    void OnDestroy() override;

private:
    /// Index of the first entry named `id`, or -1 (logged).
    int Find(const std::string& id) const;
    engine::AssetStore* Store() const;

    std::vector<CarResourceHandle> handles_;
    static inline CarResourceManager* instance_ = nullptr;
};

}  // namespace baton
