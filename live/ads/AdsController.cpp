/*
 * Keeps a single controller subscribed to the ads service and turns its callbacks into the game's
 * own events. Awake settles which object is the instance, OnEnable subscribes only that one, and
 * Start makes it outlast its scene and starts the service. A show request records its type, which
 * the close handler later reads to decide whom to tell.
 */
#include "live/ads/AdsController.h"

#include "data/AnalyticsHelper.h"
#include "live/ads/IRewardedShow.h"
#include "platform/core/ApplicationPause.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdsService.h"

namespace baton {
namespace {

// A function-local static is created on first use, so the order in which source files initialise
// their globals does not matter.
AdsController*& InstanceSlot() {
    static AdsController* instance = nullptr;
    return instance;
}

bool& InitializedFlag() {
    static bool initialized = false;
    return initialized;
}

/// Sets the initialised flag one frame after the service's report: listeners that poll the flag
/// see it only once the frame that delivered the report is over.
engine::Routine MarkInitializedNextFrame() {
    co_await engine::NextFrame();
    InitializedFlag() = true;
    engine::log::Info("Ads initialization complete.");
}

// Types whose closing is also announced through IRewardedShow. Others, such as AdsToCar, reach
// their listeners through EOnRewardedVideoOnAdClosed alone.
bool RewardsShowListeners(RewardedType type) {
    return type == RewardedType::Investor || type == RewardedType::Boost || type == RewardedType::Double;
}

}  // namespace

AdsController* AdsController::Instance() { return InstanceSlot(); }

bool AdsController::IsAdInitialized() { return InitializedFlag(); }

void AdsController::ResetForTests() { InitializedFlag() = false; }

// The key is copied from the settings here and used in Init, so a different one must be assigned
// before Start.
AdsController::AdsController() : androidGameId(engine::AdsService::Settings().appKey) {}

void AdsController::Awake() {
    if (InstanceSlot() && InstanceSlot() != this) {
        // A duplicate leaves the slot untouched, so the first controller stays the instance.
        SetEnabled(false);
        GetGameObject().GetScene()->Destroy(&GetGameObject());
        return;
    }
    InstanceSlot() = this;
}

void AdsController::OnEnable() {
    // A second subscriber would make every closed video count twice.
    if (InstanceSlot() != this) return;
    initialized = engine::AdsService::InitializationCompleted().Subscribe([this] { InitializationComplete(); });
    closed = engine::AdsService::RewardedVideoAdClosed().Subscribe(
        [this](const engine::AdInfo& info) { RewardedVideoOnAdClosedEvent(info); });
    paused = engine::ApplicationPause().Subscribe([this](bool isPaused) { OnApplicationPause(isPaused); });
}

void AdsController::Start() {
    if (auto* scenes = engine::SceneManager::Current()) scenes->DontDestroyOnLoad(&GetGameObject());
    Init();
}

void AdsController::OnDisable() {
    initialized.Reset();
    closed.Reset();
    paused.Reset();
}

void AdsController::OnDestroy() {
    OnDisable();
    // A duplicate is destroyed too, and must not clear the slot of the live controller.
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
}

void AdsController::Init() {
    if (InitializedFlag()) return;
    engine::AdsService::Init(androidGameId);
    engine::AdsService::ValidateIntegration();
}

void AdsController::InitializationComplete() { StartRoutine(MarkInitializedNextFrame()); }

void AdsController::OnApplicationPause(bool isPaused) { engine::AdsService::SetPaused(isPaused); }

bool AdsController::CheckReadyAd() const { return engine::AdsService::IsRewardedVideoAvailable(); }

void AdsController::ShowRewardedAd(RewardedType type) {
    if (!CheckReadyAd()) return;
    // Set before the show because the close handler reads it; a request refused above leaves the
    // earlier type in place.
    rewarded = type;
    engine::AdsService::ShowRewardedVideo();
}

void AdsController::RewardedVideoOnAdClosedEvent(const engine::AdInfo&) {
    EOnRewardedVideoOnAdClosed.Invoke();
    if (RewardsShowListeners(rewarded)) IRewardedShow::OnRewardedShow.Invoke(rewarded);
    AnalyticsHelper::SendAdsWatched(RewardedTypeName(rewarded));
}

}  // namespace baton
