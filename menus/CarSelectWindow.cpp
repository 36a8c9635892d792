/*
 * Builds a list of car entries from the filtered catalogue and puts the chosen car on display with
 * its stats. Init makes the entries through UpdateButtons; a click on one comes back to SelectCar,
 * which updates the bars, the display and currentCarId_, then calls the OnSelect hook and marks
 * the list again. ClearSelection undoes the choice when the window closes.
 */
#include "menus/CarSelectWindow.h"

#include <algorithm>

#include "data/CarConfigSO.h"
#include "data/PlayerSave.h"
#include "menus/CarSelectButton.h"
#include "menus/CarStatsComparisonUI.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widget.h"
#include "vehicles/assembly/CarResourceManager.h"

namespace baton {

bool CarSelectWindow::PlayerOwns(const std::string& id) {
    auto player = PlayerSave::Instance();
    return player &&
           std::any_of(player->cars.begin(), player->cars.end(), [&](const CarSave& c) { return c.id == id; });
}

std::vector<CarConfig> CarSelectWindow::FilteredConfigs() const {
    std::vector<CarConfig> list = carConfigSo ? carConfigSo->carConfigs : std::vector<CarConfig>{};
    for (const auto& f : filters) {
        // Each filter gets the previous one's result, so a car dropped early is not seen by later
        // filters; empty delegates are skipped.
        if (f) list = f(list);
    }
    return list;
}

void CarSelectWindow::Init(WindowManager& wm, const WindowParams&) {
    Window::Init(wm, {});
    UpdateButtons();
}

void CarSelectWindow::Close() {
    Window::Close();
    ClearSelection();
}

void CarSelectWindow::UpdateButtons() {
    // The pointers are dropped before their entries are destroyed, so UpdateSelection cannot reach
    // a dead button.
    selectButtons.clear();
    if (content == nullptr || !selectButtonBlueprint) {
        return;
    }
    engine::Scene* scene = content->GetScene();
    const std::vector<engine::Transform*> children = content->GetTransform().Children();  // copy: destroying unlinks
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (scene) scene->DestroyImmediate(&(*it)->GetGameObject());
    }
    for (const CarConfig& cfg : FilteredConfigs()) {
        CarSelectButton& button = selectButtonBlueprint(*content);
        button.GetGameObject().SetName(cfg.id);  // entries are found by car id
        // The entry receives copies of applyAction and discardAction, so both must be set before
        // the list is built; a later change needs another UpdateButtons.
        button.init(
            cfg.id, [this](const std::string& id) { SelectCar(id); }, applyAction, discardAction);
        selectButtons.push_back(&button);
    }
}

void CarSelectWindow::SelectCar(const std::string& id) {
    if (id == currentCarId_) {
        return;
    }
    const CarConfig* cfg = carConfigSo ? carConfigSo->Find(id) : nullptr;
    if (cfg == nullptr) {
        engine::log::Error("Car config not found: {}", id);
        return;
    }
    selectedCarCfg = *cfg;
    // A car the player does not own is shown from a save made out of its catalogue config; an
    // owned one replaces it below.
    CarSave shown = CarSave::CarSaveFromConfig(*cfg);
    if (auto player = PlayerSave::Instance()) {
        auto owned =
            std::find_if(player->cars.begin(), player->cars.end(), [&](const CarSave& c) { return c.id == id; });
        if (owned != player->cars.end()) shown = *owned;
    }
    // An owned car's bars show it as the player has upgraded it.
    CarConfig::ApplyValuesFromSave(selectedCarCfg, shown);
    if (carStatsComparisonUI) carStatsComparisonUI->UpdateFills(selectedCarCfg, nullptr);
    displayCarModule.ShowCar(shown, nullptr);
    // Set before OnSelect because overrides read it: the shop computes its prices from
    // currentCarId_.
    currentCarId_ = id;
    OnSelect(id);
    UpdateSelection();
}

void CarSelectWindow::ClearSelection() {
    if (!currentCarId_.empty()) {
        // Release needs the id, so this comes before the clear.
        if (CarResourceManager* m = CarResourceManager::Instance()) m->Release(currentCarId_);
    }
    displayCarModule.Release();
    // An empty id also lets SelectCar accept the same car again, which it would otherwise skip as
    // already current.
    currentCarId_.clear();
}

void CarSelectWindow::UpdateSelection() {
    for (CarSelectButton* b : selectButtons) b->OnUpdateSelection(currentCarId_);
}

}  // namespace baton
