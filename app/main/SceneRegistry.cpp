/*
 * Registers the scenes and picks the one to open first, asking the scene manager what is
 * registered rather than assuming it.
 */
#include "app/main/SceneRegistry.h"

#include "app/devscenes/CarLabScene.h"
#include "app/gallery/UiGalleryScene.h"
#include "app/scenes/MainMenuScene.h"
#include "app/scenes/RaceScene.h"
#include "app/scenes/StuntScene.h"

namespace baton {

void RegisterScenes(engine::SceneManager& scenes, const SceneContext& context) {
    SceneContext shared = context;
    // Resolved once and stored in the copy, so every registration below is handed the same
    // catalogues.
    shared.catalogues = CataloguesOf(context);
    RegisterUiGalleryScene(scenes, shared);
    RegisterMenuScenes(scenes, shared);
    RegisterCarLabScene(scenes, shared);
    RegisterRaceScenes(scenes, shared);
    RegisterStuntScenes(scenes, shared);
}

std::string DefaultScene(const engine::SceneManager& scenes) {
    if (scenes.IsRegistered(std::string(kLoadingSceneName))) return std::string(kLoadingSceneName);
    return scenes.IsRegistered("MainMenu") ? "MainMenu" : std::string(kUiGallerySceneName);
}

}  // namespace baton
