#pragma once
/// PartUpdateButtonHolder: a tab of the upgrade screen that holds option buttons, all with the
/// same target. It shows only as many part buttons as the car on display has variants of that
/// part (all of them for a target the model does not count, such as wheels or upgrades).
#include <vector>

#include "data/CarPropTarget.h"
#include "menus/framework/Window.h"

namespace baton {

class CarConfigApplyHelper;
class CarPropUpgradeButton;
class PartsUpgradeWindow;

class PartUpdateButtonHolder : public Window {
public:
    /// The option buttons, in variant order (scene data).
    std::vector<CarPropUpgradeButton*> upgradeButtons;

    /// Init(upgradeWindow) on every button.
    void Init(PartsUpgradeWindow& upgradeWindow);
    using Window::Init;
    /// Marks the button of (`target`, `level`) on every button.
    void UpdateSelectionIndicator(CarPropTarget target, int level);
    /// Button i is shown exactly when i < the model's count of the first button's target
    /// (a count of -1 means no limit). Nothing without buttons.
    void UpdateActivness(const CarConfigApplyHelper& applyHelper);
};

}  // namespace baton
