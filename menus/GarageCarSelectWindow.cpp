/*
 * Chooses a car for one favourite slot, given by targetPlace. Open rebuilds the filters and
 * preselects a car, and ApplySelectedCar writes the choice into the slot, goes back and saves.
 */
#include "menus/GarageCarSelectWindow.h"

#include <algorithm>

#include "data/PlayerSave.h"
#include "menus/framework/WindowManager.h"
#include "platform/ui/Button.h"

namespace baton {

namespace {

std::vector<CarConfig> Keep(const std::vector<CarConfig>& in, const std::function<bool(const CarConfig&)>& pred) {
    std::vector<CarConfig> out;
    std::copy_if(in.begin(), in.end(), std::back_inserter(out), pred);
    return out;
}

}  // namespace

void GarageCarSelectWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    CarSelectWindow::Init(wm, paramsList);
    if (selectButton) selectClick_ = selectButton->OnClick.Subscribe([this] { ApplySelectedCar(); });
}

void GarageCarSelectWindow::Open() {
    // Assigned rather than appended, so reopening does not pile up filters. Together they leave
    // owned cars that are neither equipped nor in a favourite slot.
    filters = {
        [](const std::vector<CarConfig>& in) {
            auto p = PlayerSave::Instance();
            return Keep(in, [&](const CarConfig& c) { return PlayerOwns(c.id) && (!p || c.id != p->SelectedCarId()); });
        },
        [](const std::vector<CarConfig>& in) {
            auto p = PlayerSave::Instance();
            return Keep(in, [&](const CarConfig& c) {
                return !p ||
                       std::find(p->favoriteCarIDs.begin(), p->favoriteCarIDs.end(), c.id) == p->favoriteCarIDs.end();
            });
        }};
    CarSelectWindow::Open();
    auto player = PlayerSave::Instance();
    // Clamped before the cast, since -1 would turn into a huge index.
    auto place = static_cast<size_t>(std::max(0, targetPlace));
    if (player && !player->IsFavoriteSlotEmpty(place)) {
        // The slot's own car is selected directly because the second filter keeps favourites out
        // of the list.
        SelectCar(player->favoriteCarIDs[place]);
    } else if (auto list = FilteredConfigs(); !list.empty()) {
        SelectCar(list.front().id);
    }
    UpdateButtons();
    UpdateSelection();
}

void GarageCarSelectWindow::ApplySelectedCar() {
    auto player = PlayerSave::Instance();
    auto place = static_cast<size_t>(std::max(0, targetPlace));
    // The slot must already exist; the favourites list is never grown here.
    if (!player || currentCarId_.empty() || place >= player->favoriteCarIDs.size()) {
        return;
    }
    // Stored before Back(), so a window that reads the profile on return finds the new car.
    player->favoriteCarIDs[place] = currentCarId_;
    if (windowManager) windowManager->Back();
    player->SavePlayer();
}

}  // namespace baton
