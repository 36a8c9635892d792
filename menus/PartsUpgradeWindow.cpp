/*
 * Runs the upgrade screen: the player tries options on the equipped car and buys them one purchase
 * at a time. curCfg is the car as saved, and newCfg is a copy of it with the one change being
 * tried. Choosing an option or colour rebuilds newCfg from curCfg and previews it; opening a
 * category throws the trial away. Only OnBuyConfirm writes to the profile, through MakePurchase,
 * and curCfg takes over newCfg after the save succeeds.
 */
#include "menus/PartsUpgradeWindow.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/AnalyticsHelper.h"
#include "data/CarConfigSO.h"
#include "data/CarCostsSO.h"
#include "data/CarSave.h"
#include "data/PlayerSave.h"
#include "menus/CarStatsComparisonUI.h"
#include "menus/MakePurchase.h"
#include "menus/PartUpdateButtonHolder.h"
#include "menus/UpgradeOption.h"
#include "menus/framework/CategoriesWindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "vehicles/assembly/CarConfigApplyHelper.h"

namespace baton {

namespace {

// Points at the entry inside the profile, so writing through it changes the profile itself. The
// pointer must not outlive a change to the car list.
CarSave* SavedCar(PlayerSave& player, const std::string& id) {
    auto it = std::find_if(player.cars.begin(), player.cars.end(), [&](const CarSave& c) { return c.id == id; });
    return it == player.cars.end() ? nullptr : &*it;
}

}  // namespace

// No price in the catalogue gives no value rather than 0, so such a car's upgrades cannot be
// bought instead of being free.
std::optional<int> PartsUpgradeWindow::Cost() const {
    const int* price = carCostsSO ? carCostsSO->costs.TryGetValue(curCfg.id) : nullptr;
    if (!price) return std::nullopt;
    return UpgradeCost(*price, targetProp, targetLevel);
}

bool PartsUpgradeWindow::IsSameConfigs() const {
    // Both configs are reduced to their saved form first, so only differences that a save would
    // hold count as a change. Without a newCfg the answer is false, which is why callers test
    // newCfg separately.
    return newCfg && CarSave::IsSame(CarSave::CarSaveFromConfig(curCfg), CarSave::CarSaveFromConfig(*newCfg));
}

bool PartsUpgradeWindow::CanBuy() const {
    auto player = PlayerSave::Instance();
    std::optional<int> cost = Cost();
    // A balance equal to the cost is enough.
    return player && cost && player->SoftMoney() >= *cost;
}

std::string PartsUpgradeWindow::ConfirmText() const {
    return fmt::format("Upgrade {} for ${}", CarPropTargetName(targetProp), Cost().value_or(0));
}

void PartsUpgradeWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    if (equipButton) buyClick_ = equipButton->OnClick.Subscribe([this] { EquipNewConfig(); });
    for (PartUpdateButtonHolder* holder : partUpdateButtonsHolders) {
        if (holder) holder->Init(*this);
    }
    upgradeConfirmModal.canConfirmCheckAction = [this] { return CanBuy() && !IsSameConfigs(); };
    upgradeConfirmModal.mainTextDelegate = [this] { return ConfirmText(); };
    upgradeConfirmModal.Init();
    colorChangeModule.Init([this](const glm::vec3& hsv) { OnSetColor(hsv); });
    if (categoriesWindowManager) {
        categoriesWindowManager->Init({});
        // A category without sub-categories drops the preview too.
        categoryOpen_ = categoriesWindowManager->EOnOpen.Subscribe([this](WindowID id) { OnSubCategoryOpen(id); });
    }
    if (subCategoriesWindowManager) {
        subCategoryOpen_ =
            subCategoriesWindowManager->EOnOpen.Subscribe([this](WindowID id) { OnSubCategoryOpen(id); });
    }
    // The part counts come from the model, so the option buttons can be limited only once it is
    // ready.
    blueprintReady_ =
        displayCarModule.EOnBlueprintReady.Subscribe([this](engine::GameObject* m) { OnBlueprintReady(m); });
}

void PartsUpgradeWindow::Open() {
    Window::Open();
    // The car is selected before the category opens, because the open event leads to Redraw, which
    // does nothing while hasCar_ is false.
    if (auto player = PlayerSave::Instance()) SelectCar(player->SelectedCarId());
    if (categoriesWindowManager) categoriesWindowManager->Open(WindowID::CatColor, true);
}

void PartsUpgradeWindow::Close() {
    Window::Close();
    displayCarModule.Release();
}

void PartsUpgradeWindow::SelectCar(const std::string& id) {
    // The old trial is cleared before the lookups. If they fail, hasCar_ stays false and later
    // option, colour and tab events are ignored.
    newCfg.reset();
    targetProp = CarPropTarget::None;
    hasCar_ = false;
    auto player = PlayerSave::Instance();
    const CarConfig* templ = templatesConfigs ? templatesConfigs->Find(id) : nullptr;
    const CarSave* saved = player ? SavedCar(*player, id) : nullptr;
    if (!templ || !saved) {
        engine::log::Error("Save not found: ({})", id);
        UpdateEquipButton();
        return;
    }
    // The template is cloned so that the player's saved values do not alter the shared catalogue
    // entry.
    curCfg = templ->Clone();
    CarConfig::ApplyValuesFromSave(curCfg, *saved);
    hasCar_ = true;
    if (compartionUI) compartionUI->UpdateFills(curCfg, nullptr);
    // The sliders are set silently, since a normal change would reach OnSetColor and start a
    // colour trial.
    colorChangeModule.SetSlidersSilent(saved->look.colorHsv);
    displayCarModule.ShowCar(CarSave::CarSaveFromConfig(curCfg), nullptr);
    UpdateEquipButton();
}

void PartsUpgradeWindow::Redraw() {
    if (!hasCar_) return;
    targetProp = CarPropTarget::None;
    // An exact copy makes IsSameConfigs true, which keeps the buy button disabled until something
    // is chosen.
    newCfg = curCfg.Clone();
    Preview(curCfg);
    colorChangeModule.SetSlidersSilent(curCfg.look.colorHsv);
    UpdateEquipButton();
    MarkOption(CarPropTarget::None, -1);
}

void PartsUpgradeWindow::OnSubCategoryOpen(WindowID) { Redraw(); }

void PartsUpgradeWindow::OnBlueprintReady(engine::GameObject* model) {
    const auto* helper = model ? model->GetComponent<CarConfigApplyHelper>() : nullptr;
    if (!helper) return;
    for (PartUpdateButtonHolder* holder : partUpdateButtonsHolders) {
        if (holder) holder->UpdateActivness(*helper);
    }
}

void PartsUpgradeWindow::OnSelectUpgrade(CarPropTarget target, int level) {
    if (!hasCar_) return;
    // Starting from curCfg rather than newCfg means trials do not add up: trying a spoiler and
    // then a hood leaves only the hood. An option out of range spoils only this local copy, and
    // the previous trial stays.
    CarConfig candidate = curCfg.Clone();
    if (!ApplyUpgradeOption(candidate, target, level)) {
        engine::log::Error("Upgrade option out of range: {}", CarPropTargetName(target));
        return;
    }
    // The target and level must be stored before UpdateEquipButton, because Cost reads both.
    targetLevel = level;
    targetProp = target;
    newCfg = std::move(candidate);
    UpdateEquipButton();
    Preview(*newCfg);
    MarkOption(target, level);
}

void PartsUpgradeWindow::OnSetColor(const glm::vec3& hsv) {
    if (!hasCar_) return;
    targetProp = CarPropTarget::HSV;
    // Like an option, a colour replaces any other change being tried.
    newCfg = curCfg.Clone();
    newCfg->look.colorHsv = hsv;
    Preview(*newCfg);
    UpdateEquipButton();
}

void PartsUpgradeWindow::EquipNewConfig() {
    if (newCfg) upgradeConfirmModal.Open([this](bool result) { OnBuyConfirm(result); });
}

void PartsUpgradeWindow::OnBuyConfirm(bool) {
    auto player = PlayerSave::Instance();
    // Everything is tested again here, since the profile may have changed while the dialog was
    // open. CanBuy also ensures that Cost has a value when it is read below.
    if (!player || !newCfg || IsSameConfigs() || !CanBuy()) {
        engine::log::Error("Upgrade refused for ({}): nothing to buy or not enough soft money", curCfg.id);
        return;
    }
    // Found before any money is taken, so a missing entry ends the purchase without a charge.
    CarSave* saved = SavedCar(*player, curCfg.id);
    if (!saved) {
        engine::log::Error("Save not found");
        return;
    }
    // Payment and car data change together: with 1,000 soft money and a cost of 300, a stored
    // purchase leaves 700, and a failed save restores the 1,000 and the old car.
    const bool stored = MakePurchase(*player, "upgrade of " + curCfg.id, [&] {
        player->SetSoftMoney(player->SoftMoney() - *Cost());
        *saved = CarSave::CarSaveFromConfig(*newCfg);
    });
    // After a failed save the profile has been read back from text, so the saved pointer must not
    // be used any more. curCfg still describes the car as owned.
    if (!stored) return;
    // Now curCfg equals newCfg, so the update below disables the button and the same upgrade
    // cannot be bought twice.
    curCfg = *newCfg;
    displayCarModule.UpdateConfig(CarSave::CarSaveFromConfig(curCfg));
    UpdateEquipButton();
    if (compartionUI) compartionUI->UpdateFills(curCfg, &*newCfg);
    AnalyticsHelper::SendTuneChanged(curCfg.id, targetProp);
}

void PartsUpgradeWindow::UpdateEquipButton() {
    // The price is shown even when the player cannot afford it; only the button's state depends on
    // the balance.
    std::optional<int> cost = newCfg ? Cost() : std::nullopt;
    if (equipButtonButtonText) equipButtonButtonText->SetText(cost ? fmt::format("Buy {}", *cost) : "Buy");
    if (equipButton) equipButton->SetInteractable(cost && CanBuy() && !IsSameConfigs());
}

void PartsUpgradeWindow::Preview(const CarConfig& cfg) {
    displayCarModule.UpdateConfig(CarSave::CarSaveFromConfig(cfg));
    // The comparison always starts from curCfg, so the bars show the trial against the car as
    // owned.
    if (compartionUI) compartionUI->UpdateFills(curCfg, &cfg);
}

void PartsUpgradeWindow::MarkOption(CarPropTarget target, int level) {
    for (PartUpdateButtonHolder* holder : partUpdateButtonsHolders) {
        if (holder) holder->UpdateSelectionIndicator(target, level);
    }
}

}  // namespace baton
