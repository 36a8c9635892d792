/*
 * Asks the current loop's scene manager to load the menu scene; without a loop it logs an error
 * and loads nothing.
 */
#include "vehicles/track/ExitController.h"

#include <string>

#include "data/C.h"
#include "platform/core/Log.h"
#include "platform/core/Loop.h"
#include "platform/core/SceneManager.h"

namespace baton {

void ExitController::ReturnToLobby() {
    engine::Loop* loop = engine::Loop::Current();
    if (!loop) {
        engine::log::Error("No game loop to load {} with", C::MainMenuSceneName);
        return;
    }
    loop->Scenes().LoadScene(std::string(C::MainMenuSceneName));
}

}  // namespace baton
