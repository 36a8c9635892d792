#pragma once
// Owns a scene's asset store: makes it the main store while alive and delivers
// its completions at the start of every frame (before any Update, so a load
// started in one frame completes at the earliest in the next).

#include <filesystem>
#include <memory>

#include "platform/assets/AssetStore.h"
#include "platform/core/Component.h"
#include "platform/core/Subscription.h"

namespace engine {

class AssetStoreHost : public Component {
public:
    explicit AssetStoreHost(std::filesystem::path root) : store_(std::make_shared<AssetStore>(std::move(root))) {}

    void Awake() override;
    void OnDestroy() override;

    /// Shared so users that outlive this component (a scene's other objects) keep it alive.
    const std::shared_ptr<AssetStore>& Store() const { return store_; }

private:
    std::shared_ptr<AssetStore> store_;
    Subscription hook_;
};

}  // namespace engine
