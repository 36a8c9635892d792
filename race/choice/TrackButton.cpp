/*
 * Binds one catalogue map to its widgets and reports clicks to the owning window. Init comes
 * first: it supplies the window and the click listener, then computes the lock state that OnClick
 * consults. A click does not mark the button itself; MapSelectWindow answers by calling
 * UpdateSelectionIndicator on its buttons.
 */
#include "race/choice/TrackButton.h"

#include "data/MapConfigsSO.h"
#include "data/PlayerSave.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "race/choice/IMapWindow.h"

namespace baton {

namespace {

constexpr engine::ui::Color kUnlockedTint{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::ui::Color kLockedTint{0.5f, 0.5f, 0.5f, 1.0f};

bool ProfileUnlocks(const std::string& mapId) {
    auto player = PlayerSave::Instance();
    // Without a player profile the map counts as locked.
    return player && player->IsMapUnlocked(mapId);
}

}  // namespace

void TrackButton::Init(IMapWindow& window) {
    targetWindow = &window;
    button = GetGameObject().GetComponent<engine::ui::Button>();
    if (button) {
        click = button->OnClick.Subscribe([this] { OnClick(); });
    } else {
        engine::log::Error("Track button '{}' has no button to click", GetGameObject().Name());
    }
    if (seletionIdicator) seletionIdicator->SetActive(false);
    if (unlockConditionTxt) unlockConditionTxt->SetText(kUnlockCondition);
    if (mapNameTxt) mapNameTxt->SetText(DisplayName());
    UpdateUnlock();
}

std::string TrackButton::DisplayName() const {
    const MapConfig* map = mapConfigsSo ? mapConfigsSo->mapConfigs.TryGetValue(mapId) : nullptr;
    if (!map) {
        engine::log::Error("Track button: no map config for '{}'", mapId);
        return mapId;
    }
    return map->mapname;
}

void TrackButton::UpdateUnlock() {
    // A default unlock skips the profile lookup. The result is cached for OnClick, so a change in
    // the profile takes effect at the next call.
    isUnlocked = unlockByDefault || ProfileUnlocks(mapId);
    if (iconImage) iconImage->SetColor(isUnlocked ? kUnlockedTint : kLockedTint);
    if (lockMarker) lockMarker->SetActive(!isUnlocked);
    if (unlockConditionTxt) unlockConditionTxt->SetActive(!isUnlocked);
}

void TrackButton::OnClick() {
    if (isUnlocked && targetWindow) targetWindow->OnSelectMap(mapId);
}

void TrackButton::UpdateSelectionIndicator(const std::string& selected) {
    // The empty id sent when the window opens matches no real map, which clears the mark.
    if (seletionIdicator) seletionIdicator->SetActive(selected == mapId);
}

}  // namespace baton
