/*
 * Shows how far the player has come in the special offer and moves that progress on when a listed
 * car is bought. The profile holds the only copy of the progress, and the open button, the cards
 * and the bar are all recomputed from it.
 */
#include "live/offers/SpecialOfferWindow.h"

#include "data/PlayerSave.h"
#include "live/iap/IAPController.h"
#include "live/offers/SpecialOfferButton.h"
#include "menus/framework/WindowManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace baton {

namespace {

constexpr int kLastStep = 3;

// The stops are not evenly spaced, and progress 0 already shows a short piece of bar. A value
// outside 0 to 2 gives a full bar.
float FillFor(int progress) {
    switch (progress) {
        case 0:
            return 0.131f;
        case 1:
            return 0.5f;
        case 2:
            return 0.847f;
        default:
            return 1.0f;
    }
}

}  // namespace

int SpecialOfferWindow::Progress() const {
    const auto player = PlayerSave::Instance();
    return player ? player->specialOfferProgress : 0;
}

void SpecialOfferWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    // The handler holds wm by reference, so the manager has to outlive this subscription.
    if (openButton) openClick = openButton->OnClick.Subscribe([&wm] { wm.Open(WindowID::SpecialOffer, true); });
    buyCar = IAPController::EOnBuyCar.Subscribe([this](const std::string& id) { OnBuyCar(id); });
    UpdateOpenButton();
    UpdateByProgress();
}

void SpecialOfferWindow::UpdateOpenButton() {
    if (openButton) openButton->SetActive(Progress() < kLastStep);
}

void SpecialOfferWindow::UpdateByProgress() {
    using State = SpecialOfferButton::SpecialOfferState;
    const int progress = Progress();
    for (std::size_t i = 0; i < offerButtons.size(); ++i) {
        if (!offerButtons[i]) continue;
        const int step = static_cast<int>(i);
        // With progress 1, step 0 is claimed, step 1 is active and step 2 is inactive.
        offerButtons[i]->UpdateButton(step == progress  ? State::Active
                                      : step > progress ? State::Inactive
                                                        : State::Claimed);
    }
    if (progressBar) progressBar->SetFillAmount(FillFor(progress));
}

void SpecialOfferWindow::OnBuyCar(const std::string& id) {
    const int* step = carIdToState.TryGetValue(id);
    const auto player = PlayerSave::Instance();
    // A car without an entry in carIdToState is not part of this offer and leaves the progress
    // alone.
    if (!step || !player) return;
    // Written before the two updates below, because both read the progress back from the profile.
    player->specialOfferProgress = *step;
    player->SavePlayer();
    UpdateByProgress();
    UpdateOpenButton();
}

}  // namespace baton
