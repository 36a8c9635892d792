/*
 * Sells or leases catalogue cars the player does not own for soft money. Init installs the filter
 * that decides what is offered and connects the buttons and dialogs. A click opens a dialog, whose
 * callback runs Purchase with the full or the lease price; on success MoveOn rebuilds the list
 * without the new car and the deal is reported. Prices, texts and checks are all worked out from
 * currentCarId_ when they are needed, so they follow the selection.
 */
#include "menus/CarShopWindow.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/AnalyticsHelper.h"
#include "data/CarCostsSO.h"
#include "data/NameConfigSO.h"
#include "data/PlayerSave.h"
#include "menus/MakePurchase.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace baton {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

int CarShopWindow::LeasePrice(int price) { return static_cast<int>(static_cast<float>(price) * kLeaseShare); }

int CarShopWindow::Cost() const {
    const int* cost = carCostsSo ? carCostsSo->costs.TryGetValue(currentCarId_) : nullptr;
    // A car without a price also gives 0; the filter in Init keeps such cars off the list.
    return cost ? *cost : 0;
}

int CarShopWindow::LeaseCost() const { return LeasePrice(Cost()); }

bool CarShopWindow::CanPay(int price) const {
    auto player = PlayerSave::Instance();
    return player && player->SoftMoney() >= price;
}

void CarShopWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    // Added before the base Init because that call builds the list through the filters straight
    // away.
    filters.push_back([this](const std::vector<CarConfig>& in) {
        std::vector<CarConfig> out;
        for (const CarConfig& c : in) {
            if (PlayerOwns(c.id) || Contains(negativeFilters, c.id)) continue;
            if (!carCostsSo || !carCostsSo->costs.ContainsKey(c.id)) {
                // The filter runs on every rebuild and again in TrySelectFirst; insert reports
                // true only the first time, so each unpriced car is logged once.
                if (unpriced_.insert(c.id).second) engine::log::Error("Car has no price and is not offered: {}", c.id);
                continue;
            }
            out.push_back(c);
        }
        return out;
    });
    CarSelectWindow::Init(wm, paramsList);
    if (buyButton) clicks_.push_back(buyButton->OnClick.Subscribe([this] { OnClickBuy(); }));
    if (leaseButton) clicks_.push_back(leaseButton->OnClick.Subscribe([this] { OnClickLease(); }));
    auto name = [this] { return nameConfigSo ? nameConfigSo->IdToName(currentCarId_) : currentCarId_; };
    buyConfirmModal.canConfirmCheckAction = [this] { return CanPay(Cost()); };
    buyConfirmModal.mainTextDelegate = [this, name] {
        return fmt::format("Buy \"{}\" for ${}", name(), engine::format::Grouped(Cost()));
    };
    buyConfirmModal.Init();
    leaseConfirmModal.canConfirmCheckAction = [this] { return CanPay(LeaseCost()); };
    leaseConfirmModal.mainTextDelegate = [name] { return "Do you wish lease \"" + name() + "\""; };
    leaseConfirmModal.Init();
}

void CarShopWindow::Open() {
    CarSelectWindow::Open();
    // Ownership and money may have changed since the window was last shown, so the list and
    // selection are made anew.
    MoveOn();
}

void CarShopWindow::OnSelect(const std::string& id) {
    // SelectCar has already stored the new id, so the buttons show the new car's prices.
    UpdateBuyButton();
    if (carNameText && nameConfigSo) carNameText->SetText(nameConfigSo->IdToName(id));
}

void CarShopWindow::TrySelectFirst() {
    std::vector<CarConfig> offered = FilteredConfigs();
    if (!offered.empty()) SelectCar(offered.front().id);
}

void CarShopWindow::UpdateBuyButton() {
    const bool selected = !currentCarId_.empty();
    // The selection is tested too, because without one Cost() is 0 and any balance from 0 up would
    // pass CanPay.
    if (buyButton) buyButton->SetInteractable(selected && CanPay(Cost()));
    if (buyButtonText) buyButtonText->SetText(selected ? fmt::format("Buy {}", Cost()) : "Buy");
    if (leaseButtonText) leaseButtonText->SetText(selected ? fmt::format("Lease {}", LeaseCost()) : "Lease");
    if (carNameText && !selected) carNameText->SetText("");
}

void CarShopWindow::OnClickBuy() {
    if (currentCarId_.empty()) {
        engine::log::Error("No car selected");
        return;
    }
    buyConfirmModal.Open([this](bool result) { OnBuyConfirm(result); });
}

void CarShopWindow::OnClickLease() {
    if (currentCarId_.empty()) {
        engine::log::Error("No car selected");
        return;
    }
    leaseConfirmModal.Open([this](int variant) { OnLeaseConfirm(variant); });
    // The variant buttons confirm on their own: gate them here, as the buy dialog's confirm is.
    const bool affordable = leaseConfirmModal.canConfirmCheckAction();
    for (engine::ui::Button* variant : leaseConfirmModal.variantButtons) {
        if (variant) variant->SetInteractable(affordable);
    }
}

bool CarShopWindow::Purchase(int price) {
    auto player = PlayerSave::Instance();
    if (!player || currentCarId_.empty()) {
        engine::log::Error("No car selected");
        return false;
    }
    // Checked here as well as in the filter, since the list shows ownership only as of its last
    // rebuild.
    if (PlayerOwns(currentCarId_)) {
        engine::log::Error("Player already have car: ({})", currentCarId_);
        return false;
    }
    if (!CanPay(price)) {
        engine::log::Error("Not enough soft money for {}: {} of {}", currentCarId_, player->SoftMoney(), price);
        return false;
    }
    // Money, car and selection change inside the callback so that MakePurchase can undo them
    // together if the save fails. With 5000 in hand and a price of 1234, 3766 remains.
    return MakePurchase(*player, "car " + currentCarId_, [&] {
        player->SetSoftMoney(player->SoftMoney() - price);
        CarSave car;
        car.id = currentCarId_;
        player->cars.push_back(car);
        player->SetSelectedCarId(currentCarId_);
    });
}

void CarShopWindow::MoveOn() {
    // The order matters: the old car is released while its id is still known, the list is rebuilt
    // from the new ownership, and then a car is picked from it.
    ClearSelection();
    UpdateButtons();
    TrySelectFirst();
    // Needed when no car is left: OnSelect does not run then, and the buttons would keep the sold
    // car's price.
    UpdateBuyButton();
}

void CarShopWindow::OnBuyConfirm(bool) {
    // Copied first, because MoveOn replaces currentCarId_ with the next offered car and the report
    // must name the one just bought.
    const std::string id = currentCarId_;
    if (!Purchase(Cost())) return;
    MoveOn();
    AnalyticsHelper::SendBuyCar(id);
}

void CarShopWindow::OnLeaseConfirm(int variant) {
    const std::string id = currentCarId_;
    // The variant has no effect on the charge: a car priced 1234 costs 246 with each of them.
    if (!Purchase(LeaseCost())) return;
    engine::log::Info("Lease variant {}", variant);
    MoveOn();
    AnalyticsHelper::LeaseCar(id, variant);
}

}  // namespace baton
