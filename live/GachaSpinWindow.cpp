/*
 * Sells runs of spins, grants their prizes and then plays the result. OnStartSpin draws the
 * prizes, pays and grants inside one MakePurchase call, and hands the drawn indices to SpinCor.
 * For each index that routine turns the wheel, opens a dialog and waits until OnConfirmPrizeModal
 * sets modalConfirm. The animation therefore decides nothing: it only moves to a prize already in
 * the profile. spinning_ blocks a second run meanwhile, and the member prize tells the dialog what
 * to describe.
 */
#include "live/GachaSpinWindow.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/AnalyticsHelper.h"
#include "data/GatchaPrizesSO.h"
#include "data/NameConfigSO.h"
#include "data/PlayerSave.h"
#include "live/GachaDrawPool.h"
#include "live/GatchaPrizeUI.h"
#include "menus/MakePurchase.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollSnapList.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace baton {

namespace {

// Share of the full speed the wheel keeps while it creeps onto the prize, at least: a curve
// that ends at 0 must not leave it standing short of the prize.
constexpr float kMinCreepShare = 0.05f;
// Lets the player see the wheel at rest on the prize before the dialog opens.
constexpr double kSettleSeconds = 0.5;

}  // namespace

// Each amount is added to the balance as it stands at that moment, so several prizes of one run
// add up when this is called once per prize.
void GrantPrize(PlayerSave& player, const GatchaPrize& prize) {
    switch (prize.prizeType) {
        case GatchaPrize::PrizeType::Car:
            player.AddUnclaimedPrizeCar(prize.carID);
            break;
        case GatchaPrize::PrizeType::Money:
            player.SetSoftMoney(player.SoftMoney() + prize.amount);
            break;
        case GatchaPrize::PrizeType::Dp:
            player.SetHardMoney(player.HardMoney() + prize.amount);
            break;
        case GatchaPrize::PrizeType::X2Boost:
            player.ActivateX2Boost();
            break;
    }
}

void GachaSpinWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    if (prizesButton) {
        clicks_.push_back(
            prizesButton->OnClick.Subscribe([this] { windowManager->Open(WindowID::GachaPrizes, true); }));
    }
    for (std::size_t k = 0; k < startSpinButtons.size(); ++k) {
        if (!startSpinButtons[k]) continue;
        // The index is captured by value, because it ties the button to its entry in spinsCounts
        // after the loop has ended.
        clicks_.push_back(startSpinButtons[k]->OnClick.Subscribe([this, k] { OnStartSpin(static_cast<int>(k)); }));
    }
    if (prizeesSo && content && prizeUIBlueprint) {
        // One card per prize in catalogue order makes a panel's index equal to the prize's index;
        // SpinAnimCor depends on that when it stops at a drawn index.
        for (const GatchaPrize& p : prizeesSo->prizes) prizeUIBlueprint(*content).Init(p);
    }
    for (ModalWindowBinary* modal : {&carPrizeModal, &moneyPrizeModal}) {
        modal->canConfirmCheckAction = [] { return true; };
        // The text is built from the member prize at the time of the call, so SpinCor has to set
        // prize before it opens a dialog.
        modal->mainTextDelegate = [this] { return PrizeText(prize); };
        modal->Init();
    }
    if (instantToggle) {
        clicks_.push_back(instantToggle->OnValueChanged.Subscribe([this](bool) { UpdateSpinButtonsInteraction(); }));
    }
}

void GachaSpinWindow::Open() {
    Window::Open();
    UpdateSpinButtonsInteraction();
    if (costTxt) costTxt->SetText(fmt::format("1 SPIN= {} DP", spinCost));
}

int GachaSpinWindow::TotalSpinCost(int k) const {
    if (k < 0 || k >= static_cast<int>(spinsCounts.size())) return 0;
    // The fixed part is charged once per run, not per spin: with instantCost 10 and spinCost 50,
    // three spins cost 10 + 50 x 3 = 160 DP.
    return instantCost + spinCost * spinsCounts[static_cast<std::size_t>(k)];
}

void GachaSpinWindow::UpdateSpinButtonsInteraction() {
    auto player = PlayerSave::Instance();
    // Stops at the shorter of the two lists. Without a profile the buttons are unusable but still
    // get their captions, such as "3 spins: 160 DP".
    for (std::size_t k = 0; k < startSpinButtons.size() && k < spinsCounts.size(); ++k) {
        engine::ui::Button* b = startSpinButtons[k];
        if (!b) continue;
        const int cost = TotalSpinCost(static_cast<int>(k));
        b->SetInteractable(!spinning_ && player && player->HardMoney() >= cost);
        if (engine::ui::Label* caption = b->Caption()) {
            caption->SetText(fmt::format("{} spin{}: {} DP", spinsCounts[k], spinsCounts[k] == 1 ? "" : "s", cost));
        }
    }
}

void GachaSpinWindow::SetButtonsInteraction(bool interactable) {
    for (engine::ui::Button* b : startSpinButtons) {
        if (b) b->SetInteractable(interactable);
    }
    if (prizesButton) prizesButton->SetInteractable(interactable);
    if (backButton) backButton->SetInteractable(interactable);
}

void GachaSpinWindow::OnStartSpin(int i) {
    auto player = PlayerSave::Instance();
    if (spinning_ || !player || !prizeesSo || i < 0 || i >= static_cast<int>(spinsCounts.size())) return;
    const int total = TotalSpinCost(i);
    if (player->HardMoney() < total) {
        engine::log::Error("Not enough DP for {} spins: {} of {}", spinsCounts[static_cast<std::size_t>(i)],
                           player->HardMoney(), total);
        return;
    }
    // The whole run is drawn before any DP are taken, so an empty pool ends the method with the
    // profile unchanged.
    const GachaDrawPool pool(prizeesSo->prizes);
    std::vector<int> drawn;
    for (int n = 0; n < spinsCounts[static_cast<std::size_t>(i)]; ++n) {
        std::optional<int> index = pool.Draw();
        if (!index) return;
        drawn.push_back(*index);
    }
    const bool bought = MakePurchase(*player, "gacha spins", [&] {
        // The price goes off before the prizes come in, and GrantPrize reads the balance again:
        // 200 DP less 160 plus a prize of 100 leaves 140.
        player->SetHardMoney(player->HardMoney() - total);
        for (int index : drawn) GrantPrize(*player, prizeesSo->prizes[static_cast<std::size_t>(index)]);
    });
    if (!bought) return;
    AnalyticsHelper::SendSpinGacha();
    // The indices move into the routine's own parameter, which lives as long as the routine and so
    // outlasts this method.
    StartRoutine(SpinCor(std::move(drawn)));
}

engine::Routine GachaSpinWindow::SpinCor(std::vector<int> drawn) {
    spinning_ = true;
    SetButtonsInteraction(false);
    for (int index : drawn) {
        prize = prizeesSo->prizes[static_cast<std::size_t>(index)];
        // The toggle is read again for each prize, so switching it during a run takes effect from
        // the next prize on.
        if (!(instantToggle && instantToggle->IsOn())) co_await SpinAnimCor(index);
        ShowPrize(prize);
        co_await engine::WaitUntil([this] { return modalConfirm; });
        // Cleared after each answer; if it stayed true, the wait for the next prize would end at
        // once and skip its dialog.
        modalConfirm = false;
    }
    spinning_ = false;
    // This enables the buttons whatever the balance, so the price check has to come after it to
    // disable runs the player can no longer afford.
    SetButtonsInteraction(true);
    UpdateSpinButtonsInteraction();
}

void GachaSpinWindow::ShowPrize(const GatchaPrize& shown) {
    const bool car = shown.prizeType == GatchaPrize::PrizeType::Car;
    // Money, DP and the boost share one dialog; only cars have their own.
    ModalWindowBinary& modal = car ? carPrizeModal : moneyPrizeModal;
    modal.Open([this](bool result) { OnConfirmPrizeModal(result); }, PrizePicture(shown, carIconsSo));
}

std::string GachaSpinWindow::PrizeText(const GatchaPrize& shown) const {
    switch (shown.prizeType) {
        case GatchaPrize::PrizeType::Car:
            return "You got " + (nameConfigSo ? nameConfigSo->IdToName(shown.carID) : shown.carID);
        case GatchaPrize::PrizeType::Money:
            return "You got $" + engine::format::Grouped(shown.amount);
        case GatchaPrize::PrizeType::Dp:
            return "You got " + engine::format::Grouped(shown.amount) + " DP";
        case GatchaPrize::PrizeType::X2Boost:
            return "You got X2 Boost";
    }
    return {};
}

void GachaSpinWindow::OnConfirmPrizeModal(bool) { modalConfirm = true; }

int GachaSpinWindow::CalcDist(int tar) const {
    const int n = scrollSnap ? scrollSnap->PanelCount() : 0;
    if (n == 0) return 0;
    // The remainder can be negative in C++, so n is added and the remainder taken again. With 10
    // panels, panel 2 nearest and target 5, -3 becomes 7: the wheel counts down through 1, 0, 9,
    // 8, 7 and 6 to 5.
    return ((scrollSnap->NearestPanel() - tar) % n + n) % n;
}

void GachaSpinWindow::Spin(float speed) {
    if (scrollSnap) scrollSnap->SetVelocity({speed, 0.0f});
}

// Moves through four stages: full speed, the slow-down along the curve, a steady approach until
// the target is at most half a turn away, and a creep onto it. The speed is set again every frame
// in each stage. Without a wheel or panels it ends at once and the dialog follows directly.
engine::Routine GachaSpinWindow::SpinAnimCor(int tar) {
    if (!scrollSnap || scrollSnap->PanelCount() == 0) co_return;
    const float spinSpeed = speedMtl * engine::ui::UiSystem::Instance().ScreenSize().x;
    for (float t = 0.0f; t < spinAnimTime; t += engine::Time::DeltaTime()) {
        Spin(spinSpeed);
        co_await engine::NextFrame();
    }
    float speed = spinSpeed;
    // t runs from 0 to 1 over spinAnimTime seconds; the lower bound on the divisor prevents a
    // division by zero when that time is 0.
    for (float t = 0.0f; t < 1.0f; t += engine::Time::DeltaTime() / std::max(spinAnimTime, 1.0e-3f)) {
        speed = spinSpeed * spinAnimCurve.Evaluate(t);
        Spin(speed);
        co_await engine::NextFrame();
    }
    // Half the curve's final share, but not below the minimum: a curve ending at 0.12 gives 0.06
    // of full speed, one ending at 0 gives 0.05.
    const float creep = std::max(spinAnimCurve.Evaluate(1.0f) * 0.5f, kMinCreepShare) * spinSpeed;
    speed = std::max(speed, creep);
    const float half = 0.5f * static_cast<float>(scrollSnap->PanelCount());
    // With 10 panels this keeps the faster speed until 5 or fewer remain, so a target just passed
    // does not cost almost a whole turn at creeping speed.
    while (static_cast<float>(CalcDist(tar)) > half) {
        Spin(speed);
        co_await engine::NextFrame();
    }
    while (scrollSnap->NearestPanel() != tar) {
        Spin(creep);
        co_await engine::NextFrame();
    }
    Spin(0.0f);
    // The loop ends as soon as the target is the nearest panel, which can still be off centre, so
    // the wheel is stopped and then snapped to it.
    scrollSnap->SnapToPanel(tar);
    co_await engine::WaitSeconds(kSettleSeconds);
}

}  // namespace baton
