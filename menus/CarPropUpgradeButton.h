#pragma once
/// CarPropUpgradeButton: one option button of the upgrade screen. A click asks the window to
/// consider the option (its target and level); the button marks itself while that option is the
/// one under consideration (indicator shown, caption white, else greyed).
///
/// Sits on the object of a widget Button; Init takes that button and its caption. The window
/// and the indicator belong to the scene.
#include "data/CarPropTarget.h"
#include "platform/core/Component.h"
#include "platform/core/Subscription.h"
#include "platform/ui/UiTypes.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace engine

namespace baton {

class PartsUpgradeWindow;

class CarPropUpgradeButton : public engine::Component {
public:
    CarPropTarget target = CarPropTarget::None;
    /// Upgrade level, part variant index, or wheel number (-1: the car's own wheels).
    int level = 0;
    /// Shown while the option is selected; optional. (Name kept from the designer data.)
    engine::GameObject* seletionIdicator = nullptr;
    engine::ui::Color unselectedColor{0.5f, 0.5f, 0.5f, 1.0f};
    /// Taken by Init.
    engine::ui::Label* text = nullptr;
    engine::ui::Button* button = nullptr;
    PartsUpgradeWindow* window = nullptr;

    CarPropTarget Target() const { return target; }

    /// Stores the window, listens to the own button, hides the indicator, greys the caption.
    void Init(PartsUpgradeWindow& upgradeWindow);
    /// Marks the button exactly when (`targetProp`, `selectedLevel`) is its own option.
    virtual void UpdateSelectionIndicator(CarPropTarget targetProp, int selectedLevel);

private:
    engine::Subscription click_;
};

}  // namespace baton
