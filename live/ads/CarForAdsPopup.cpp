/*
 * Runs the offer from counting videos to handing over the car, with the player profile as the only
 * store of progress. Init wires the buttons and the ad-closed event; each closing raises the saved
 * count, and UpdateState redraws everything from it. Claim adds the car, marks the offer as used
 * and leaves the window.
 */
#include "live/ads/CarForAdsPopup.h"

#include <algorithm>

#include "data/PlayerSave.h"
#include "live/ads/AdsController.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace baton {
namespace {

void Show(engine::ui::Widget* widget, bool visible) {
    if (widget) widget->GetGameObject().SetActive(visible);
}

bool Owns(const PlayerSave& profile, const std::string& carId) {
    return std::any_of(profile.cars.begin(), profile.cars.end(), [&](const CarSave& car) { return car.id == carId; });
}

}  // namespace

void CarForAdsPopup::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    PlayerSave* profile = PlayerSave::Instance().get();
    if (!profile) {
        engine::log::Error("The car-for-ads popup was initialised before the player profile was loaded");
        return;
    }
    // Returning before any subscription means a used offer neither counts videos nor reacts to
    // clicks.
    if (profile->adsToCarClaimed) {
        Show(openButton, false);
        return;
    }
    if (openButton)
        openClick = openButton->OnClick.Subscribe([this] { windowManager->Open(WindowID::CarForAds, true); });
    if (watchButton)
        watchClick = watchButton->OnClick.Subscribe([] {
            if (AdsController* ads = AdsController::Instance()) ads->ShowRewardedAd(RewardedType::AdsToCar);
        });
    if (claimButton) claimClick = claimButton->OnClick.Subscribe([this] { Claim(); });
    UpdateState();
    // Subscribed whether or not the popup is open, so videos started elsewhere in the menu count
    // as well.
    adsEnd = AdsController::EOnRewardedVideoOnAdClosed.Subscribe([this] { OnAdsEnd(); });
}

void CarForAdsPopup::Open() {
    Window::Open();
    isOpened = true;
}

void CarForAdsPopup::Close() {
    Window::Close();
    isOpened = false;
}

void CarForAdsPopup::UpdateState() {
    PlayerSave* profile = PlayerSave::Instance().get();
    if (!profile) return;
    const std::string counter = std::to_string(profile->adsWatchedCount) + "/" + std::to_string(targetCount);
    for (engine::ui::Label* text : {counterTxtWindow, counterTxtButton}) {
        if (text) text->SetText(counter);
    }
    // Exactly one of the two buttons shows: with a target of 3, a count of 2 shows watch, while 3
    // or more shows claim and the marker.
    const bool claimable = profile->adsWatchedCount >= targetCount;
    if (attentionIconButton) attentionIconButton->SetActive(claimable);
    Show(claimButton, claimable);
    Show(watchButton, !claimable);
}

void CarForAdsPopup::OnAdsEnd() {
    PlayerSave* profile = PlayerSave::Instance().get();
    if (!profile) return;
    ++profile->adsWatchedCount;
    // Saved at each video, so the progress does not depend on the popup being closed or the car
    // claimed.
    profile->SavePlayer();
    UpdateState();
}

void CarForAdsPopup::Claim() {
    PlayerSave* profile = PlayerSave::Instance().get();
    if (!profile) return;
    if (Owns(*profile, prizeCarId)) {
        engine::log::Error("Player already have car: ({})", prizeCarId);
        return;
    }
    CarSave car;
    car.id = prizeCarId;
    profile->cars.push_back(car);
    // Set together with the new car and before the save, so both are written in one go.
    profile->adsToCarClaimed = true;
    profile->SavePlayer();
    Show(openButton, false);
    // Going back through the manager keeps its window history in step; when another window is
    // current, Back would leave that one instead, so the popup just closes itself.
    if (windowManager && windowManager->CurrentWindow() == this) {
        windowManager->Back();
    } else {
        Close();
    }
}

void CarForAdsPopup::Update() {
    // Availability can change while the popup is open, so it is asked for on every update, but
    // only then.
    if (!isOpened || !watchButton || !AdsController::Instance()) return;
    watchButton->SetInteractable(AdsController::Instance()->CheckReadyAd());
}

void CarForAdsPopup::OnDestroy() {
    // The ad event is static and outlives this popup, and its callback holds this, so it must be
    // dropped here.
    adsEnd.Reset();
    openClick.Reset();
    watchClick.Reset();
    claimClick.Reset();
}

}  // namespace baton
