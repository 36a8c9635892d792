#pragma once
// The tuning shop for the equipped car: the car on the stand, tabs of categories
// with nested sub-categories, option buttons (upgrades, body parts, wheels) and the
// paint sliders. Choosing an option previews it on the car and in the stat bars and
// puts its price on the buy button; buying takes the soft money and stores the
// changed car in the profile at once. Opening another tab drops the preview.
//
// curCfg is the car as owned (catalogue template with the saved car laid over it);
// newCfg is the car with the option under consideration. A purchase is refused,
// with nothing changed, when nothing differs, the player cannot pay, the car has
// no price or the profile lacks the car ("Save not found"); money and car are
// saved together before the window shows the new car (MakePurchase.h).

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "data/CarConfig.h"
#include "data/CarPropTarget.h"
#include "menus/ColorChangeModule.h"
#include "menus/DisplayCarModule.h"
#include "menus/framework/ModalWindowBinary.h"
#include "menus/framework/Window.h"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace baton {

class CarConfigSO;
class CarCostsSO;
class CarStatsComparisonUI;
class CategoriesWindowManager;
class PartUpdateButtonHolder;

class PartsUpgradeWindow : public Window {
public:
    /// The category tabs; its nested manager holds the sub-categories (scene data).
    CategoriesWindowManager* categoriesWindowManager = nullptr;
    /// The nested manager of categoriesWindowManager.
    CategoriesWindowManager* subCategoriesWindowManager = nullptr;
    /// Every tab that holds option buttons.
    std::vector<PartUpdateButtonHolder*> partUpdateButtonsHolders;
    DisplayCarModule displayCarModule;
    const CarConfigSO* templatesConfigs = nullptr;
    CarStatsComparisonUI* compartionUI = nullptr;  ///< optional (name kept from the designer data)
    const CarCostsSO* carCostsSO = nullptr;
    /// The buy button and its caption.
    engine::ui::Button* equipButton = nullptr;
    engine::ui::Label* equipButtonButtonText = nullptr;
    ModalWindowBinary upgradeConfirmModal;
    ColorChangeModule colorChangeModule;

    CarConfig curCfg;
    std::optional<CarConfig> newCfg;
    CarPropTarget targetProp = CarPropTarget::None;
    int targetLevel = -1;

    /// Price of the option under consideration; nothing for None or a car without a price.
    std::optional<int> Cost() const;
    /// False without an option; else whether curCfg and newCfg have the same levels and look.
    bool IsSameConfigs() const;
    /// "Upgrade <target> for $<price>".
    std::string ConfirmText() const;

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    /// Shows the equipped car and opens the colour category.
    void Open() override;
    void Close() override;
    /// Drops the option under consideration: the owned car on the stand and in the bars.
    void Redraw() override;

    /// Builds curCfg from the catalogue and the saved car `id` and shows it.
    void SelectCar(const std::string& id);
    void OnSubCategoryOpen(WindowID windowId);
    /// Shows as many part buttons as the model has parts.
    void OnBlueprintReady(engine::GameObject* model);
    /// Considers the option (`target`, `level`): previewed, priced, marked. HSV, ColorPreset and
    /// None are refused (logged): no option button may carry them.
    void OnSelectUpgrade(CarPropTarget target, int level);
    /// Considers the paint `hsv`.
    void OnSetColor(const glm::vec3& hsv);
    /// Opens the confirmation for the option under consideration.
    void EquipNewConfig();
    /// Buys the option under consideration (see the file comment).
    void OnBuyConfirm(bool result);
    /// "Buy <price>", usable exactly when the player can pay and something differs.
    void UpdateEquipButton();

private:
    /// Whether the player can pay the option under consideration now.
    bool CanBuy() const;
    /// Shows `cfg` on the stand and compares it with curCfg in the bars.
    void Preview(const CarConfig& cfg);
    void MarkOption(CarPropTarget target, int level);

    bool hasCar_ = false;
    // Tokens: destroying the window unsubscribes its handlers.
    engine::Subscription buyClick_, subCategoryOpen_, categoryOpen_, blueprintReady_;
};

}  // namespace baton
