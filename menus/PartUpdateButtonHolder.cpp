/*
 * Passes calls on to a tab's option buttons, skipping null entries, and hides those beyond the
 * number of variants the shown car has.
 */
#include "menus/PartUpdateButtonHolder.h"

#include "menus/CarPropUpgradeButton.h"
#include "platform/core/GameObject.h"
#include "vehicles/assembly/CarConfigApplyHelper.h"

namespace baton {

namespace {

// Replaces a count of -1, which would otherwise hide every button.
constexpr int kNoLimit = 999;

}  // namespace

void PartUpdateButtonHolder::Init(PartsUpgradeWindow& upgradeWindow) {
    for (CarPropUpgradeButton* b : upgradeButtons) {
        if (b) b->Init(upgradeWindow);
    }
}

void PartUpdateButtonHolder::UpdateSelectionIndicator(CarPropTarget target, int level) {
    for (CarPropUpgradeButton* b : upgradeButtons) {
        if (b) b->UpdateSelectionIndicator(target, level);
    }
}

void PartUpdateButtonHolder::UpdateActivness(const CarConfigApplyHelper& applyHelper) {
    if (upgradeButtons.empty() || !upgradeButtons.front()) return;
    // The first button speaks for the whole tab, so all buttons must share its target.
    int count = applyHelper.GetPartsCount(upgradeButtons.front()->Target());
    if (count == -1) count = kNoLimit;
    for (std::size_t i = 0; i < upgradeButtons.size(); ++i) {
        // With 6 buttons and a count of 4, buttons 0 to 3 are shown and 4 and 5 hidden.
        if (upgradeButtons[i]) upgradeButtons[i]->GetGameObject().SetActive(static_cast<int>(i) < count);
    }
}

}  // namespace baton
