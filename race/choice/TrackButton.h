#pragma once
/// TrackButton: one track of a track-choice window. Shows the map's display name and picture,
/// a lock and "Play previous map" while the track is locked, and a selection indicator; a click
/// on an unlocked track tells the window it was chosen.
///
/// Sits on the object of a widget Button; Init takes that button. A track is unlocked when the
/// designer unlocks it by default or when the player's profile records it as unlocked (a
/// finished race unlocks the next map). The widgets are owned by the scene; all but the button
/// are optional. The catalogue and the window must outlive the button.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Subscription.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui
}  // namespace engine

namespace baton {

class IMapWindow;
struct MapConfigsSO;

class TrackButton : public engine::Component {
public:
    /// Text of unlockConditionTxt on a locked track.
    static constexpr const char* kUnlockCondition = "Play previous map";

    bool unlockByDefault = false;
    /// The map's id in the catalogue; also the name of its scene.
    std::string mapId;
    const MapConfigsSO* mapConfigsSo = nullptr;
    /// Shown while this track is the selected one; optional. (Name kept from the designer data.)
    engine::GameObject* seletionIdicator = nullptr;
    engine::ui::Label* mapNameTxt = nullptr;
    engine::ui::Label* unlockConditionTxt = nullptr;
    /// The track's picture: white while unlocked, mid grey while locked.
    engine::ui::Image* iconImage = nullptr;
    /// Shown while the track is locked.
    engine::GameObject* lockMarker = nullptr;
    /// The button of this object, taken by Init.
    engine::ui::Button* button = nullptr;
    /// Set by Init.
    IMapWindow* targetWindow = nullptr;
    bool isUnlocked = false;

    /// Stores the window, takes the own button and listens to it, hides the indicator, writes
    /// the unlock condition and the map's name, and computes the lock.
    virtual void Init(IMapWindow& window);
    /// Tells the window this track was chosen, only while unlocked.
    virtual void OnClick();
    /// Shows the indicator exactly when `selected` is this track's map.
    virtual void UpdateSelectionIndicator(const std::string& selected);
    /// Recomputes isUnlocked and shows it: icon tint, lock marker and unlock condition.
    void UpdateUnlock();

private:
    /// The catalogue's display name of the map, or its id (logged) when the catalogue lacks it.
    std::string DisplayName() const;

    engine::Subscription click;
};

}  // namespace baton
