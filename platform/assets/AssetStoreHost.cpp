/*
 * Makes the held store the main one and, if a loop is current, pumps it through a frame-start
 * hook.
 */
#include "platform/assets/AssetStoreHost.h"

#include "platform/core/Loop.h"

namespace engine {

void AssetStoreHost::Awake() {
    AssetStore::SetMain(store_.get());
    if (Loop* loop = Loop::Current()) {
        hook_ = loop->AddFrameStartHook([this](float) { store_->Pump(); });
    }
}

void AssetStoreHost::OnDestroy() {
    hook_.Reset();
    // A store that another host has since made main stays in place.
    if (AssetStore::Main() == store_.get()) {
        AssetStore::SetMain(nullptr);
    }
}

}  // namespace engine
