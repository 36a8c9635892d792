/*
 * Ties one option button to the upgrade window: a click reports the button's target and level, and
 * the window's answer comes back through UpdateSelectionIndicator.
 */
#include "menus/CarPropUpgradeButton.h"

#include "menus/PartsUpgradeWindow.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace baton {

void CarPropUpgradeButton::Init(PartsUpgradeWindow& upgradeWindow) {
    window = &upgradeWindow;
    button = GetComponent<engine::ui::Button>();
    // Target and level are read at the click, so values assigned after Init still count.
    if (button) click_ = button->OnClick.Subscribe([this] { window->OnSelectUpgrade(target, level); });
    if (seletionIdicator) seletionIdicator->SetActive(false);
    text = GetGameObject().GetComponentInChildren<engine::ui::Label>(true);
    if (text) text->SetColor(unselectedColor);
}

void CarPropUpgradeButton::UpdateSelectionIndicator(CarPropTarget targetProp, int selectedLevel) {
    // Both must match, since different targets can share a level number.
    const bool selected = targetProp == target && selectedLevel == level;
    if (seletionIdicator) seletionIdicator->SetActive(selected);
    if (text) text->SetColor(selected ? engine::ui::Color{1.0f, 1.0f, 1.0f, 1.0f} : unselectedColor);
}

}  // namespace baton
