#pragma once
/// MapSelectWindow: what every track-choice window shares: a list of track buttons, the chosen
/// track and a start button that is interactable only while the window can start (at least a
/// track chosen). The choice is cleared on every opening, so the player chooses each time.
///
/// A map id is also the name of the track's scene; the window loads it through `sceneManager`
/// (the game's current scene manager when not set). The buttons and widgets belong to the scene.
#include <string>
#include <vector>

#include "menus/framework/Window.h"
#include "race/choice/IMapWindow.h"

namespace engine {
class SceneManager;
}

namespace baton {

class TrackButton;

class MapSelectWindow : public Window, public IMapWindow {
public:
    engine::ui::Button* startButton = nullptr;
    std::vector<TrackButton*> trackButtons;
    /// The chosen track's map id; empty while none is chosen.
    std::string selectedMapId;
    /// Loads the chosen track's scene; the game's one (SceneManager::Current()) when not set.
    engine::SceneManager* sceneManager = nullptr;

    /// The base Init, then Init(this) on every track button.
    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    /// The base Open; clears the choice and updates the indicators and the start button.
    void Open() override;
    /// Chooses `mapId`: marks its button and updates the start button.
    void OnSelectMap(const std::string& mapId) override;

protected:
    /// Whether the start button may be pressed now; a track must be chosen.
    virtual bool CanStart() const { return !selectedMapId.empty(); }
    void UpdateStartButton();
    /// The scene manager the track is loaded with; nullptr (logged) when there is none.
    engine::SceneManager* Scenes() const;
    /// Whether the chosen track has a scene to load; logs why not and the window stays.
    bool TrackSceneExists() const;

private:
    void UpdateIndicators();
};

}  // namespace baton
