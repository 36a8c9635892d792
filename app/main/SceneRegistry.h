#pragma once
// Every scene the game can start in, registered with the scene manager by name.
// Each scene kind has its own registration function in its own file
// (UiGalleryScene.h, MainMenuScene.h, ...); RegisterScenes calls them all.

#include <string>

#include "app/scenes/SceneContext.h"
#include "platform/core/SceneManager.h"

namespace baton {

/// Registers every scene of the game with `scenes`; builders keep a copy of `context`.
void RegisterScenes(engine::SceneManager& scenes, const SceneContext& context);

/// The scene a start without --scene opens: the loading scene (which goes on to "MainMenu")
/// once it is registered, else "MainMenu", else the gallery.
std::string DefaultScene(const engine::SceneManager& scenes);

}  // namespace baton
