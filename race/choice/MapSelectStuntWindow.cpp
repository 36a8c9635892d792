/*
 * Runs the start of a stunt track: a press of the start button leads to checks on the choice, the
 * loader and the scene. Each failed check returns before the loader or overlay is touched, so the
 * menu stays usable.
 */
#include "race/choice/MapSelectStuntWindow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "race/SceneLoader.h"

namespace baton {

void MapSelectStuntWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    MapSelectWindow::Init(wm, paramsList);
    if (startButton) startClick = startButton->OnClick.Subscribe([this] { StartMap(); });
}

void MapSelectStuntWindow::StartMap() {
    if (selectedMapId.empty()) {
        engine::log::Error("selectedMapId in null");
        return;
    }
    if (!sceneLoader) {
        engine::log::Error("Stunt track choice has no scene loader to load '{}' with", selectedMapId);
        return;
    }
    if (!TrackSceneExists()) return;
    sceneLoader->sceneName = selectedMapId;
    sceneLoader->thisSceneName = GetGameObject().GetScene()->Name();
    // Activation is needed besides the alpha because the overlay is built inactive; both come
    // before LoadScene so that it covers the menu from the start.
    if (engine::ui::CanvasGroup* overlay = sceneLoader->fadeGroup) {
        overlay->SetAlpha(1.0f);
        overlay->GetGameObject().SetActive(true);
    }
    sceneLoader->LoadScene();
}

}  // namespace baton
