/*
 * Simulates a rewarded-video network as a state machine advanced by a frame hook. Init leads from
 * Idle through Initialising and Loading to Ready; showing a video enters Showing, and closing it
 * starts loading again. One timer serves all the timed states, so a transition into one of them
 * sets it anew. Outcomes are reported through AdsService events.
 */
#include "platform/ads/LocalAdsNetwork.h"

#include <algorithm>
#include <utility>

#include "platform/ads/LocalAdScreen.h"
#include "platform/core/Log.h"
#include "platform/core/Loop.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdsService.h"

namespace engine {
namespace {

ImpressionData LocalImpression() {
    ImpressionData data;
    data.adNetwork = LocalAdsNetwork::kNetworkName;
    data.revenue = 0.0;
    data.instanceName = "Local rewarded video";
    data.adUnit = "rewarded_video";
    data.country = "ZZ";
    data.instanceId = "0";
    data.precision = "estimated";
    data.placement = LocalAdsNetwork::kPlacement;
    return data;
}

}  // namespace

LocalAdsNetwork::LocalAdsNetwork(LocalAdsSettings settings) : settings(settings) {}

LocalAdsNetwork::~LocalAdsNetwork() {
    // The screen's canvas survives scene loads, so a video still open would otherwise outlast the
    // network that feeds it.
    if (LocalAdScreen* open = screen.Get()) open->Dismiss();
}

bool LocalAdsNetwork::IsValidAppKey(const std::string& appKey) {
    return appKey.size() == 9 && std::all_of(appKey.begin(), appKey.end(),
                                             [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void LocalAdsNetwork::Init(const std::string& appKey) {
    if (state != State::Idle) {
        log::Info("Local ads network: already initialised, Init ignored");
        return;
    }
    // A rejected key leaves the state Idle, so a later Init with a valid key still works.
    if (!IsValidAppKey(appKey)) {
        log::Error(
            "Local ads network: \"{}\" is not an application key (9 lowercase hexadecimal characters); "
            "no ads will be shown",
            appKey);
        return;
    }
    state = State::Initialising;
    timer = settings.initSeconds;
    EnsureTicking();
}

void LocalAdsNetwork::ValidateIntegration() {
    log::Info("Local ads network: integration {} (state {}, {} fill)", tick.Active() ? "running" : "not ticking",
              static_cast<int>(state),
              settings.fill == LocalAdsFill::Fill     ? "full"
              : settings.fill == LocalAdsFill::NoFill ? "no"
                                                      : "failing");
}

void LocalAdsNetwork::ShowRewardedVideo() {
    if (state != State::Ready) return FailShow("no rewarded video is loaded");
    if (settings.fill == LocalAdsFill::Fail) {
        // Loading restarts before the failure is announced, so a listener that shows again at once
        // is refused instead of failing the same video repeatedly.
        StartLoading();
        return FailShow("the rewarded video failed to play");
    }
    SceneManager* scenes = SceneManager::Current();
    // The state stays Ready here, so the loaded video can be shown once a scene exists.
    if (!scenes || !scenes->ActiveScene()) return FailShow("there is no scene to show the video in");
    LocalAdScreen& opened = LocalAdScreen::Open(*scenes->ActiveScene(), settings.videoSeconds);
    screen = &opened;
    screenClose = opened.OnClose.Subscribe([this] { CloseVideo(); });
    state = State::Showing;
    timer = settings.videoSeconds;
    EnsureTicking();
}

void LocalAdsNetwork::Tick(double seconds) {
    switch (state) {
        case State::Initialising:
            if ((timer -= seconds) > 0.0) return;
            // Raised while still Initialising: a listener that asks for a video now is refused, as
            // loading has not begun.
            AdsService::InitializationCompleted().Invoke();
            return StartLoading();
        case State::Loading:
            if ((timer -= seconds) <= 0.0) FinishLoading();
            return;
        case State::Showing:
            // A screen that went away with its scenes counts as closed by the viewer.
            if (!screen) return CloseVideo();
            // A pause holds the countdown but the screen is still refreshed. Reaching zero does
            // not close the video; the timer runs on below zero until the viewer closes it.
            if (!paused) timer -= seconds;
            screen->SetRemaining(timer);
            return;
        case State::Idle:
        case State::Ready:
            return;
    }
}

void LocalAdsNetwork::EnsureTicking() {
    // Init and every show come through here; a hook that is still active is kept.
    if (tick.Active()) return;
    Loop* loop = Loop::Current();
    if (!loop) {
        log::Error("Local ads network: no game loop is running, so it cannot advance");
        return;
    }
    tick = loop->AddFrameStartHook([this](float seconds) { Tick(seconds); });
}

void LocalAdsNetwork::StartLoading() {
    state = State::Loading;
    timer = settings.loadSeconds;
}

void LocalAdsNetwork::FinishLoading() {
    // Fail also becomes Ready, since it fails only when shown. NoFill goes round the loading state
    // again and again, but is logged just once.
    if (settings.fill != LocalAdsFill::NoFill) {
        state = State::Ready;
        return;
    }
    if (!reportedNoFill) log::Info("Local ads network: no fill for the rewarded video");
    reportedNoFill = true;
    StartLoading();
}

void LocalAdsNetwork::FailShow(const std::string& reason) {
    log::Error("Local ads network: cannot show: {}", reason);
    AdsService::RewardedVideoShowFailed().Invoke(reason);
}

void LocalAdsNetwork::CloseVideo() {
    // Read before StartLoading overwrites the timer: closing with 4 s left reports false, closing
    // at -0.5 reports true.
    AdInfo info{kNetworkName, kPlacement, timer <= 0.0};
    screenClose.Reset();
    if (LocalAdScreen* open = screen.Get()) open->Dismiss();
    screen.Reset();
    // Done before the events, so their listeners find the network in Loading and cannot open a
    // second screen from inside the close.
    StartLoading();
    const ImpressionData impression = LocalImpression();
    // Sent for skipped videos too. The pointer is to a local, so a listener must copy whatever it
    // needs after the call.
    AdsService::ImpressionDataReady().Invoke(&impression);
    AdsService::RewardedVideoAdClosed().Invoke(info);
}

}  // namespace engine
