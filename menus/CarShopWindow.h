#pragma once
// The car shop: the catalogue cars the player does not own yet, the selected one
// on the stand with its stats, bought for soft money at its catalogue price or
// leased at a fifth of it (the product truncated: 1234 leases for 246). A leased
// car becomes the player's like a bought one, with no time limit; the lease
// variant chosen is only logged and reported. The new car is the one the player
// drives from then on (the lobby shows it, the upgrade screen tunes it); the
// earlier ones wait in the garage.
//
// Every purchase is checked before anything changes: without a selection, with
// too little soft money, for a car already owned or without a price nothing is
// charged (logged). Money and car change together and are saved before the
// list moves on; a save that fails is undone (MakePurchase.h). Cars without a
// price are never offered, so none can be had for nothing.

#include <set>
#include <string>
#include <vector>

#include "menus/CarSelectWindow.h"
#include "menus/framework/ModalWindowBinary.h"
#include "menus/framework/ModalWindowInt.h"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace baton {

class CarCostsSO;
class NameConfigSO;

class CarShopWindow : public CarSelectWindow {
public:
    /// Share of the catalogue price a lease costs.
    static constexpr float kLeaseShare = 0.2f;

    const NameConfigSO* nameConfigSo = nullptr;
    const CarCostsSO* carCostsSo = nullptr;
    engine::ui::Button* buyButton = nullptr;
    engine::ui::Label* buyButtonText = nullptr;  ///< "Buy <price>"
    engine::ui::Button* leaseButton = nullptr;
    engine::ui::Label* leaseButtonText = nullptr;  ///< optional: "Lease <price>"
    engine::ui::Label* carNameText = nullptr;      ///< optional: the selected car's display name
    /// Embedded dialogs; the scene builder gives them their widgets before Init.
    ModalWindowBinary buyConfirmModal;
    ModalWindowInt leaseConfirmModal;
    /// Car ids the shop never offers (designer data).
    std::vector<std::string> negativeFilters;

    /// Catalogue price of the selected car; 0 with none selected.
    int Cost() const;
    /// Cost() x kLeaseShare in single precision, truncated toward zero.
    int LeaseCost() const;
    /// What a lease of `price` costs (1234 -> 246).
    static int LeasePrice(int price);

    /// Adds the shop's filter (unowned, priced, not in negativeFilters) before the base Init,
    /// then wires the buttons and the dialogs.
    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    /// The base Open, the list rebuilt, the first offered car selected.
    void Open() override;
    void OnSelect(const std::string& id) override;

    /// Selects the first offered car (catalogue order); nothing when none is left.
    void TrySelectFirst();
    /// Labels the buttons with the prices; buy is usable exactly when the player can pay.
    void UpdateBuyButton();
    /// Opens the buy dialog ("No car selected" in the log without a selection).
    void OnClickBuy();
    /// Opens the lease dialog; its variants are usable exactly when the player can pay.
    void OnClickLease();
    /// Buys the selected car: charged, given, saved, reported; the list moves on.
    void OnBuyConfirm(bool result);
    /// Leases the selected car with lease variant `variant` (0-based).
    void OnLeaseConfirm(int variant);

private:
    /// Charges `price`, gives the selected car, saves; false (nothing changed) when refused.
    bool Purchase(int price);
    bool CanPay(int price) const;
    /// The bought car leaves the list: selection cleared, list rebuilt, the first car selected.
    void MoveOn();

    std::vector<engine::Subscription> clicks_;
    /// Cars already reported for having no price.
    std::set<std::string> unpriced_;
};

}  // namespace baton
