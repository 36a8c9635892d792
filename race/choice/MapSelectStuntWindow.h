#pragma once
/// MapSelectStuntWindow: the choice of a stunt event's track. Start loads the track's scene
/// behind a loading overlay (through a SceneLoader, which then unloads the menu); it neither
/// touches the network nor sets the game state. A track whose scene is not registered is
/// logged and the player stays in the menu.
#include "race/choice/MapSelectWindow.h"

namespace baton {

class SceneLoader;

class MapSelectStuntWindow : public MapSelectWindow {
public:
    /// Loads the track and unloads the menu scene; its overlay (fadeGroup) must start hidden.
    SceneLoader* sceneLoader = nullptr;

    /// The base Init; listens to the start button.
    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    /// Loads the chosen track's scene; refuses without a chosen track ("selectedMapId in null").
    void StartMap();

private:
    engine::Subscription startClick;
};

}  // namespace baton
