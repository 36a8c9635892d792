/*
 * Keeps the chosen map id, the selection indicators and the start button in step. Track buttons
 * report a click through OnSelectMap, which stores the id and then refreshes both displays from
 * it.
 */
#include "race/choice/MapSelectWindow.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "race/choice/TrackButton.h"

namespace baton {

void MapSelectWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    // The list must be filled before this runs and hold no null entries, as buttons added later
    // would have no window to report to.
    for (TrackButton* track : trackButtons) track->Init(*this);
}

void MapSelectWindow::Open() {
    Window::Open();
    selectedMapId.clear();
    UpdateIndicators();
    UpdateStartButton();
}

void MapSelectWindow::OnSelectMap(const std::string& mapId) {
    selectedMapId = mapId;
    UpdateIndicators();
    UpdateStartButton();
}

void MapSelectWindow::UpdateIndicators() {
    // Telling every button, not just the new one, is what turns off the previous mark.
    for (TrackButton* track : trackButtons) track->UpdateSelectionIndicator(selectedMapId);
}

void MapSelectWindow::UpdateStartButton() {
    if (startButton) startButton->SetInteractable(CanStart());
}

engine::SceneManager* MapSelectWindow::Scenes() const {
    engine::SceneManager* scenes = sceneManager ? sceneManager : engine::SceneManager::Current();
    if (!scenes) engine::log::Error("Track choice: no scene manager to load '{}' with", selectedMapId);
    return scenes;
}

bool MapSelectWindow::TrackSceneExists() const {
    engine::SceneManager* scenes = Scenes();
    if (!scenes) return false;
    if (scenes->IsRegistered(selectedMapId)) return true;
    engine::log::Error("Track choice: the scene of track '{}' is not registered; staying in the menu", selectedMapId);
    return false;
}

}  // namespace baton
