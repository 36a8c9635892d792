/*
 * Runs the garage screen on top of the car list of CarSelectWindow. Init hooks equipping and
 * selling into the base window's actions, gives every place button its number and limits the list
 * to owned cars. Open fills the place displays from the profile and selects the equipped car;
 * Close releases those displays. Selecting, equipping and selling all work on currentCarId_, and
 * the sale checks, text and payment read it afresh, so they agree on one car.
 */
#include "menus/GarageWindow.h"

#include <fmt/format.h>

#include "data/AnalyticsHelper.h"
#include "data/CarCostsSO.h"
#include "data/NameConfigSO.h"
#include "data/PlayerSave.h"
#include "menus/GarageCarSelectWindow.h"
#include "menus/GaragePlaceButton.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace baton {

namespace {

// The result points into the profile's own car list, so use it at once and do not keep it after
// cars are added or removed.
const CarSave* OwnedCar(const PlayerSave& p, const std::string& id) {
    for (const CarSave& c : p.cars) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

}  // namespace

// A missing catalogue and a missing entry both give 0. SaleAmount halves this value in whole
// numbers, so a price of 25,001 pays 12,500.
int GarageWindow::Cost() const {
    const int* cost = carCostsSo ? carCostsSo->costs.TryGetValue(currentCarId_) : nullptr;
    return cost ? *cost : 0;
}

void GarageWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    CarSelectWindow::Init(wm, paramsList);
    applyAction = [this] { ApplySelectedCar(); };
    discardAction = [this] {
        if (discardConfirmModal) discardConfirmModal->Open([this](bool) { Sell(); });
    };
    for (size_t i = 0; i < placeButtons.size(); ++i) {
        // A null entry is skipped but still uses up its index, so the number a button reports
        // stays equal to its place.
        if (placeButtons[i]) placeButtons[i]->Init(static_cast<int>(i), [this](int p) { OnPlaceClick(p); });
    }
    for (size_t i = 0; i < placeApplyButtons.size(); ++i) {
        if (placeApplyButtons[i])
            placeApplyButtons[i]->Init(static_cast<int>(i), [this](int p) { OnPlaceApplyClick(p); });
    }
    // Keeps the input order and drops every car the player does not own.
    filters.push_back([](const std::vector<CarConfig>& in) {
        std::vector<CarConfig> out;
        std::copy_if(in.begin(), in.end(), std::back_inserter(out),
                     [](const CarConfig& c) { return PlayerOwns(c.id); });
        return out;
    });
    if (discardConfirmModal) {
        discardConfirmModal->mainTextDelegate = [this] { return SaleText(); };
        discardConfirmModal->canConfirmCheckAction = [this] { return CanSell(); };
        discardConfirmModal->Init();
    }
}

void GarageWindow::Open() {
    CarSelectWindow::Open();
    auto player = PlayerSave::Instance();
    if (!player) return;
    // The loop ends at the shortest of three limits: with 3 favourites but 2 display modules, only
    // places 0 and 1 are filled.
    for (size_t i = 0; i < 3 && i < player->favoriteCarIDs.size() && i < displayModules.size(); ++i) {
        if (player->IsFavoriteSlotEmpty(i)) continue;
        // A favourite id without a matching owned car leaves its display without a new car.
        if (const CarSave* car = OwnedCar(*player, player->favoriteCarIDs[i])) displayModules[i].ShowCar(*car, nullptr);
    }
    SelectCar(player->SelectedCarId());
    UpdateButtons();
    UpdateSelection();
}

void GarageWindow::Close() {
    CarSelectWindow::Close();
    for (auto& m : displayModules) m.Release();
}

void GarageWindow::OnPlaceClick(int placeId) {
    if (selectWindow == nullptr || windowManager == nullptr) return;
    // Set before the window opens, since the choice made there goes into targetPlace.
    selectWindow->targetPlace = placeId;
    windowManager->Open(WindowID::GarageCarSelect, true);
}

void GarageWindow::OnPlaceApplyClick(int place) {
    auto player = PlayerSave::Instance();
    // Returns before favoriteCarIDs is read, so an empty place leaves the current selection alone.
    if (!player || player->IsFavoriteSlotEmpty(static_cast<size_t>(place))) return;
    SelectCar(player->favoriteCarIDs[place]);
    ApplySelectedCar();
}

void GarageWindow::ApplySelectedCar() {
    auto player = PlayerSave::Instance();
    // Checked again here because Sell does not itself change currentCarId_, which can therefore
    // still name a car just sold.
    if (!player || !PlayerOwns(currentCarId_)) {
        engine::log::Error("Cannot equip a car the player does not own: ({})", currentCarId_);
        return;
    }
    player->SetSelectedCarId(currentCarId_);
    player->SavePlayer();
    UpdateSelection();
}

std::string GarageWindow::SaleText() const {
    std::string name = nameConfigSo ? nameConfigSo->IdToName(currentCarId_) : currentCarId_;
    return fmt::format("Sell \"{}\" for ${}", name, engine::format::Grouped(SaleAmount()));
}

bool GarageWindow::CanSell() const {
    auto player = PlayerSave::Instance();
    return player && !currentCarId_.empty() && currentCarId_ != player->SelectedCarId() && PlayerOwns(currentCarId_);
}

void GarageWindow::Sell() {
    auto player = PlayerSave::Instance();
    // The conditions are tested again at the moment of the sale, so a second call for the same car
    // pays nothing.
    if (!player || !CanSell()) {
        engine::log::Error("Sale refused for ({})", currentCarId_);
        return;
    }
    const std::string sold = currentCarId_;
    // With 1,000 soft money and a price of 25,001 the balance becomes 13,500.
    player->SetSoftMoney(player->SoftMoney() + SaleAmount());
    player->RemoveCar(sold);
    AnalyticsHelper::SendSellCar(sold);
    for (auto& m : displayModules) {
        if (m.CurId() == sold) {
            m.Release();
            break;
        }
    }
    player->SavePlayer();
}

}  // namespace baton
