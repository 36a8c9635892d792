#pragma once
/// LocalAdsNetwork: an ads network that needs no account and no connection, for desktop runs
/// and tests. It keeps the contract of a mediated network (AdsNetwork): initialisation is
/// reported a moment after Init, a rewarded video is loaded in the background and is then
/// available, showing it opens the network's own full-screen video (LocalAdScreen) with a
/// countdown, and closing that screen reports an impression and the closed video, after which
/// the next video loads. Per its settings it can also have no fill (no video ever becomes
/// available) or fail (a video loads but does not play: the show-failed event, no closed
/// event), as real networks do.
///
/// It runs on the current Loop's frame-start hook, so its reports arrive between frames, and on
/// real (unscaled) time; a pause (SetPaused) freezes the countdown of a playing video.
#include <string>

#include "platform/ads/LocalAdsSettings.h"
#include "platform/core/Handle.h"
#include "platform/core/Subscription.h"
#include "platform/services/AdsNetwork.h"

namespace engine {

class LocalAdScreen;

class LocalAdsNetwork : public AdsNetwork {
public:
    /// Name under which it reports its impressions and closed videos.
    static constexpr const char* kNetworkName = "local";
    static constexpr const char* kPlacement = "DefaultRewardedVideo";

    enum class State { Idle, Initialising, Loading, Ready, Showing };

    explicit LocalAdsNetwork(LocalAdsSettings settings = LocalAdsSettings::FromEnvironment());
    ~LocalAdsNetwork() override;

    /// Refuses (logged) a key that is not 9 lowercase hexadecimal characters, as a real network
    /// refuses an unregistered application; a second Init is logged and ignored.
    void Init(const std::string& appKey) override;
    void ValidateIntegration() override;
    bool IsRewardedVideoAvailable() const override { return state == State::Ready; }
    /// Without a loaded video, or in the failing mode, raises the show-failed event instead.
    void ShowRewardedVideo() override;
    void SetPaused(bool value) override { paused = value; }

    State CurrentState() const { return state; }
    /// The playing video's screen, or nullptr.
    LocalAdScreen* Screen() const { return screen.Get(); }
    /// Advances the network by `seconds` of real time (the frame-start hook calls it).
    void Tick(double seconds);

    /// Whether `appKey` has the form of an application key.
    static bool IsValidAppKey(const std::string& appKey);

private:
    void EnsureTicking();
    void StartLoading();
    void FinishLoading();
    void FailShow(const std::string& reason);
    void CloseVideo();

    LocalAdsSettings settings;
    State state = State::Idle;
    /// Seconds left in the current step (initialising, loading, video).
    double timer = 0.0;
    bool paused = false;
    bool reportedNoFill = false;
    Handle<LocalAdScreen> screen;
    Subscription tick;
    Subscription screenClose;
};

}  // namespace engine
