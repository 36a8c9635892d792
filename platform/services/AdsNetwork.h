#pragma once
/// AdsNetwork: what a mediated ads network does for the ads service. The service forwards the
/// game's calls to the one installed network; the network reports back, on the main thread and
/// between frames, by raising the service's events (AdsService::InitializationCompleted,
/// RewardedVideoAdClosed, RewardedVideoShowFailed, ImpressionDataReady).
#include <string>

namespace engine {

/// What a network reports with a closed rewarded video.
struct AdInfo {
    std::string adNetwork;
    std::string placement;
    /// Whether the video played to its end before it was closed.
    bool completed = false;
};

class AdsNetwork {
public:
    virtual ~AdsNetwork() = default;

    /// Starts the network for the application `appKey`; InitializationCompleted follows once
    /// it is ready (never, when it refuses the key).
    virtual void Init(const std::string& appKey) = 0;
    /// A diagnostic of the integration, written to the log.
    virtual void ValidateIntegration() = 0;
    /// Whether a rewarded video is loaded and can be shown now.
    virtual bool IsRewardedVideoAvailable() const = 0;
    /// Shows the loaded rewarded video; RewardedVideoAdClosed (or RewardedVideoShowFailed)
    /// follows.
    virtual void ShowRewardedVideo() = 0;
    /// The application went to the background (true) or came back (false).
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
