#pragma once
// The garage: the player's own cars, the equipped one, three garage places
// with a car on each, and selling.
//
// Selling pays half the catalogue price (whole-number division), and the
// dialog names that same amount. The equipped car cannot be sold, and a car
// that is no longer owned (sold, its entry still listed) can be neither sold
// again nor equipped, so selectedCarId always names an owned car.

#include <vector>

#include "menus/CarSelectWindow.h"
#include "menus/framework/ModalWindowBinary.h"

namespace baton {

class CarCostsSO;
class GarageCarSelectWindow;
class GaragePlaceButton;
class NameConfigSO;

class GarageWindow : public CarSelectWindow {
public:
    const NameConfigSO* nameConfigSo = nullptr;
    const CarCostsSO* carCostsSo = nullptr;
    /// One per garage place, in place order (owned by the window).
    std::vector<DisplayCarModule> displayModules;
    std::vector<GaragePlaceButton*> placeButtons, placeApplyButtons;
    GarageCarSelectWindow* selectWindow = nullptr;
    ModalWindowBinary* discardConfirmModal = nullptr;

    /// Catalogue price of the selected car; 0 when it has none.
    int Cost() const;
    /// What selling the selected car pays: Cost() / 2.
    int SaleAmount() const { return Cost() / 2; }

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    void Open() override;
    void Close() override;

    void OnPlaceClick(int placeId);
    void OnPlaceApplyClick(int place);
    /// Equips the selected car (only an owned one) and saves.
    void ApplySelectedCar();
    /// The sale text: Sell "<name>" for $<amount>.
    std::string SaleText() const;
    /// Whether the selected car may be sold now.
    bool CanSell() const;
    /// Pays, removes the car, reports it, clears its place display, saves.
    void Sell();
};

}  // namespace baton
