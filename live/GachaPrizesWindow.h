#pragma once
// The gacha's won cars that wait to be claimed: one entry per car of the profile's
// unclaimedPrizeCars. A car is taken into the garage (a new saved car with only
// its id) or sold for half its shop price in soft money (whole-number division:
// 25001 sells for 12500). A car the player already owns can only be sold, and a
// car without a shop price cannot be sold; either refusal changes nothing. The
// choice and the car leaving the list are saved together.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "menus/framework/ModalWindowInt.h"
#include "menus/framework/Window.h"

namespace engine::ui {
class Widget;
}

namespace baton {

class CarCostsSO;
class CarSelectButton;
class NameConfigSO;

class GachaPrizesWindow : public Window {
public:
    /// The dialog's answers: its variant buttons in this order.
    enum Choice { Take = 0, Sell = 1 };

    const NameConfigSO* nameConfigSo = nullptr;
    /// The list container the entries go into.
    engine::ui::Widget* content = nullptr;
    /// Makes one entry inside the container (the entry "template").
    std::function<CarSelectButton&(engine::ui::Widget& content)> selectButtonBlueprint;
    /// Take / sell dialog (variant 0 takes, 1 sells); embedded.
    ModalWindowInt carPrizeModal;
    const CarCostsSO* carCostsSo = nullptr;
    /// The car being decided.
    std::string targetCarID;

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    void Open() override;
    /// Rebuilds the list from the profile's unclaimed prize cars.
    void UpdateButtons();
    /// Opens the take-or-sell dialog for `id`.
    void OnSelectPrize(const std::string& id);
    /// Takes (0) or sells (1) targetCarID; any other answer changes nothing.
    void OnChooseCarModal(int v);
    /// What selling `id` pays: half its shop price; nothing without a price.
    std::optional<int> SalePrice(const std::string& id) const;
};

}  // namespace baton
