#pragma once
// The gacha wheel: the prize cards on a scroll-snap list that spins and slows
// down onto the drawn prize, and buttons that buy runs of 1, 2, 3 or 5 spins for
// hard money (instantCost + spinCost x spins, spinCost being the price of the box
// last shown by the gacha's front window).
//
// Buying a run is one purchase: the DP are taken, every spin of the run is drawn
// (GachaDrawPool) and every prize is granted (a car waits among the unclaimed
// prize cars, money and DP are added, the x2 boost starts) in the same save, so no
// quit or crash between paying and seeing the prizes can lose them. Then the wheel
// shows the prizes one by one (at once with the instant toggle on), each in a
// prize dialog that must be answered before the next spin; while a run is shown
// nothing can be bought and the window cannot be left.

#include <functional>
#include <string>
#include <vector>

#include "data/GatchaPrize.h"
#include "live/AnimationCurve.h"
#include "menus/framework/ModalWindowBinary.h"
#include "menus/framework/Window.h"
#include "platform/core/Routine.h"

namespace engine::ui {
class Button;
class Label;
class ScrollSnapList;
class Toggle;
class Widget;
}  // namespace engine::ui

namespace baton {

class CarIconsSO;
class GatchaPrizeUI;
class GatchaPrizesSO;
class NameConfigSO;
class PlayerSave;

class GachaSpinWindow : public Window {
public:
    /// DP price of one spin of the box last shown by GachaMainWindow.
    static inline int spinCost = 0;

    const GatchaPrizesSO* prizeesSo = nullptr;
    /// Makes one prize card under the wheel's content (the card "template").
    std::function<GatchaPrizeUI&(engine::ui::Widget& content)> prizeUIBlueprint;
    /// Button k buys spinsCounts[k] spins.
    std::vector<engine::ui::Button*> startSpinButtons;
    /// The wheel's content: the cards, in catalogue order, are its panels.
    engine::ui::Widget* content = nullptr;
    /// Prize dialogs without a cancel button: a shown prize must be answered.
    ModalWindowBinary carPrizeModal, moneyPrizeModal;
    const CarIconsSO* carIconsSo = nullptr;
    std::vector<int> spinsCounts{1, 2, 3, 5};
    /// DP added to every purchase of spins.
    int instantCost = 10;
    engine::ui::Button* prizesButton = nullptr;
    engine::ui::ScrollSnapList* scrollSnap = nullptr;
    /// Speed share over the slow-down, sampled at 0..1 (designer data).
    AnimationCurve spinAnimCurve;
    /// Seconds of full-speed spinning, and seconds of the slow-down.
    float spinAnimTime = 3.0f;
    /// On: the prizes are shown without the wheel turning.
    engine::ui::Toggle* instantToggle = nullptr;
    /// Full speed, screen widths per second.
    float speedMtl = 1.5f;
    const NameConfigSO* nameConfigSo = nullptr;
    engine::ui::Label* costTxt = nullptr;
    /// The prize shown last.
    GatchaPrize prize;
    /// Set when the prize dialog has been answered.
    bool modalConfirm = false;

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    void Open() override;

    /// instantCost + spinCost x spinsCounts[k] (0 for a button that does not exist).
    int TotalSpinCost(int spinCountIndex) const;
    /// Button k is usable exactly when no run is shown and the player has TotalSpinCost(k) DP;
    /// its caption names the spins and the price.
    void UpdateSpinButtonsInteraction();
    /// Buys and shows a run of spinsCounts[i] spins; refused (logged, nothing changed) while a
    /// run is shown, without enough DP or without a prize to draw.
    void OnStartSpin(int i);
    /// Whether a run is being shown.
    bool IsSpinning() const { return spinning_; }
    /// Panels still to pass before panel `tar` reaches the middle of the wheel.
    int CalcDist(int tar) const;
    /// Usable or not: the spin, prizes and back buttons.
    void SetButtonsInteraction(bool interactable);
    /// The answer of a prize dialog: lets the run go on.
    void OnConfirmPrizeModal(bool result);
    /// The text of the prize dialog for `shown`.
    std::string PrizeText(const GatchaPrize& shown) const;

private:
    engine::Routine SpinCor(std::vector<int> drawn);
    engine::Routine SpinAnimCor(int tar);
    /// Sets the wheel's speed, screen px per second (positive brings lower panels to the middle).
    void Spin(float speed);
    /// The prize dialog for `shown`, opened.
    void ShowPrize(const GatchaPrize& shown);

    bool spinning_ = false;
    std::vector<engine::Subscription> clicks_;
};

/// Grants one prize to the profile (not saved).
void GrantPrize(PlayerSave& player, const GatchaPrize& prize);

}  // namespace baton
