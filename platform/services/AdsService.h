#pragma once
/// The ads mediation service: its build settings, the calls the game makes and the events it
/// raises. Static: the game talks to whichever network is installed (SetNetwork), so a real
/// network can replace the local one without a change to the game. Without a network every
/// call is a logged no-op and no video is ever available.
///
/// Events are raised on the main thread, between frames. ImpressionDataReady carries the
/// impression record, or nullptr when the network reported an impression without data.
#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/services/AdsNetwork.h"
#include "platform/services/AdsSettings.h"
#include "platform/services/ImpressionData.h"

namespace engine {

class AdsService {
public:
    static AdsSettings& Settings();
    /// Installs the network the calls go to (nullptr removes it); the service owns it.
    static void SetNetwork(std::unique_ptr<AdsNetwork> network);
    /// The installed network, or nullptr.
    static AdsNetwork* Network();

    static void Init(const std::string& appKey);
    static void ValidateIntegration();
    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo();
    static void SetPaused(bool paused);

    static Event<>& InitializationCompleted();
    static Event<const AdInfo&>& RewardedVideoAdClosed();
    /// A video could not be shown; the reason is in the text. No closed event follows.
    static Event<const std::string&>& RewardedVideoShowFailed();
    static Event<const ImpressionData*>& ImpressionDataReady();
};

}  // namespace engine
