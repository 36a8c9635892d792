#include "app/scenes/SceneRegistry.h"

#include "app/scenes/MainMenuScene.h"
#include "app/scenes/UiGalleryScene.h"

namespace baton {

void RegisterScenes(engine::SceneManager& scenes, const SceneContext& context)
{
    RegisterUiGalleryScene(scenes, context);
    RegisterMenuScenes(scenes, context);
}

std::string DefaultScene(const engine::SceneManager& scenes)
{
    if (scenes.IsRegistered(std::string(kLoadingSceneName))) return std::string(kLoadingSceneName);
    return scenes.IsRegistered("MainMenu") ? "MainMenu" : std::string(kUiGallerySceneName);
}

}  // namespace baton
