/*
 * Lets a player step through a filtered car list and take one. Init adds the offer filter and
 * wires the buttons, Open puts a first car on the stand, ChangeSelection walks the filtered list,
 * and ApplySelectedCar writes the result to the profile and moves on to the lobby.
 */
#include "menus/FirstCarSelectionWindow.h"

#include <algorithm>

#include "data/NameConfigSO.h"
#include "data/PlayerSave.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace baton {

void FirstCarSelectionWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    // Added ahead of the base Init, so the filter is in place when that runs. It reads
    // positiveIDsFilter at each call, so later changes to the list count.
    filters.push_back([this](const std::vector<CarConfig>& in) {
        if (positiveIDsFilter.empty()) return in;
        std::vector<CarConfig> out;
        std::copy_if(in.begin(), in.end(), std::back_inserter(out), [&](const CarConfig& c) {
            return std::find(positiveIDsFilter.begin(), positiveIDsFilter.end(), c.id) != positiveIDsFilter.end();
        });
        return out;
    });
    CarSelectWindow::Init(wm, paramsList);
    auto wire = [this](engine::ui::Button* b, std::function<void()> fn) {
        if (b) clicks_.push_back(b->OnClick.Subscribe(std::move(fn)));
    };
    wire(selectButton, [this] { ApplySelectedCar(); });
    wire(nextButton, [this] { ChangeSelection(true); });
    wire(previousButton, [this] { ChangeSelection(false); });
}

void FirstCarSelectionWindow::Open() {
    CarSelectWindow::Open();
    // Starts with the first id of the designer's list, which need not be the first in catalogue
    // order.
    if (!positiveIDsFilter.empty()) {
        SelectCar(positiveIDsFilter.front());
    } else if (auto list = FilteredConfigs(); !list.empty()) {
        SelectCar(list.front().id);
    }
}

void FirstCarSelectionWindow::OnSelect(const std::string& id) {
    if (carNameText && nameConfigSo) carNameText->SetText(nameConfigSo->IdToName(id));
}

void FirstCarSelectionWindow::ChangeSelection(bool forward) {
    std::vector<CarConfig> list = FilteredConfigs();
    const int n = static_cast<int>(list.size());
    // An empty list has to leave here, as the remainder by zero below is undefined.
    if (n == 0) {
        return;
    }
    int i = currentIndex + (forward ? 1 : -1);
    // In C++ the remainder of a negative number is negative, hence the added n: with 3 cars,
    // stepping back from 0 gives -1, then 2; stepping on from 2 gives 3, then 0.
    i = ((i % n) + n) % n;
    SelectCar(list[i].id);
    currentIndex = i;
}

void FirstCarSelectionWindow::ApplySelectedCar() {
    auto player = PlayerSave::Instance();
    if (!player || currentCarId_.empty()) {
        return;
    }
    // A car already owned is not added again, but it is still equipped.
    if (PlayerOwns(currentCarId_)) {
        engine::log::Info("Player already have car: ({})", currentCarId_);
    } else {
        CarSave car;
        car.id = currentCarId_;
        player->cars.push_back(car);
    }
    player->SetSelectedCarId(currentCarId_);
    player->SavePlayer();
    if (windowManager) windowManager->Open(WindowID::Lobby, true);
}

}  // namespace baton
