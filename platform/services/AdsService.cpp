/*
 * Forwards the game's ad calls to the one installed network and hands out the events through which
 * results come back. The network, the settings and the events are function-local statics, built on
 * first use, so code in other static initialisers can reach them in any order. Without a network,
 * calls do nothing: initialising, the integration check and showing also log an error, while the
 * availability query and pausing stay silent.
 */
#include "platform/services/AdsService.h"

#include <utility>

#include "platform/core/Log.h"

namespace engine {
namespace {

std::unique_ptr<AdsNetwork>& Installed() {
    static std::unique_ptr<AdsNetwork> network;
    return network;
}

/// The network, or nullptr with the call named in the error log.
AdsNetwork* Require(const char* call) {
    AdsNetwork* network = Installed().get();
    if (!network) log::Error("Ads service: {} without an ads network installed", call);
    return network;
}

}  // namespace

AdsSettings& AdsService::Settings() {
    static AdsSettings settings;
    return settings;
}

// Assigning destroys the previous network, so a pointer obtained earlier from Network() must not
// be used afterwards.
void AdsService::SetNetwork(std::unique_ptr<AdsNetwork> network) { Installed() = std::move(network); }

AdsNetwork* AdsService::Network() { return Installed().get(); }

void AdsService::Init(const std::string& appKey) {
    if (AdsNetwork* network = Require("init")) network->Init(appKey);
}

void AdsService::ValidateIntegration() {
    if (AdsNetwork* network = Require("integration check")) network->ValidateIntegration();
}

bool AdsService::IsRewardedVideoAvailable() {
    // Does not go through Require: with no network the answer is simply false, and repeated
    // polling adds nothing to the log.
    AdsNetwork* network = Installed().get();
    return network && network->IsRewardedVideoAvailable();
}

void AdsService::ShowRewardedVideo() {
    if (AdsNetwork* network = Require("show")) network->ShowRewardedVideo();
}

void AdsService::SetPaused(bool paused) {
    if (AdsNetwork* network = Installed().get()) network->SetPaused(paused);
}

Event<>& AdsService::InitializationCompleted() {
    static Event<> event;
    return event;
}

Event<const AdInfo&>& AdsService::RewardedVideoAdClosed() {
    static Event<const AdInfo&> event;
    return event;
}

Event<const std::string&>& AdsService::RewardedVideoShowFailed() {
    static Event<const std::string&> event;
    return event;
}

Event<const ImpressionData*>& AdsService::ImpressionDataReady() {
    static Event<const ImpressionData*> event;
    return event;
}

}  // namespace engine
