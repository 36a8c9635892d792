#pragma once
/// AdsController: the game's one door to the ads mediation service, alive for the whole run.
///
/// The first controller becomes Instance and survives scene loads; a copy that a later scene
/// brings along (the menu scene builds one each time it loads) destroys its object at once, so
/// the service's events reach the game once per video however often the menu was loaded.
/// It starts the service with the application key (once per run), passes the application's
/// pause state on, shows rewarded videos on request and raises EOnRewardedVideoOnAdClosed when
/// one is closed; what the viewer watched is not asked, the closing is the reward.
#include <string>

#include "live/ads/RewardedType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Subscription.h"

namespace engine {
struct AdInfo;
}

namespace baton {

class AdsController : public engine::Component {
public:
    /// The live controller, or nullptr before the first one woke (and after it is destroyed).
    static AdsController* Instance();
    /// Whether the service has reported that it is ready (set one frame after its report).
    static bool IsAdInitialized();
    /// Raised whenever a rewarded video is closed, whatever requested it.
    static inline engine::Event<> EOnRewardedVideoOnAdClosed;

    /// The application key registered with the mediation service (a setting of the build).
    std::string androidGameId;
    /// Kept for an iOS build; not used.
    std::string iosGameId = "ios";
    /// Why the current video is shown.
    RewardedType rewarded = RewardedType::Investor;

    AdsController();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Starts the service unless it is already initialised.
    void Init();
    /// The application went to the background (true) or came back (false); the window's
    /// pause event calls it while the controller is enabled.
    void OnApplicationPause(bool isPaused);
    /// Whether a rewarded video is available now.
    bool CheckReadyAd() const;
    /// Shows a rewarded video for `type` when one is available; otherwise does nothing.
    void ShowRewardedAd(RewardedType type);

    /// For tests: forgets the initialised flag, as a fresh run would.
    static void ResetForTests();

private:
    void InitializationComplete();
    void RewardedVideoOnAdClosedEvent(const engine::AdInfo& info);

    engine::Subscription initialized;
    engine::Subscription closed;
    engine::Subscription paused;
};

}  // namespace baton
