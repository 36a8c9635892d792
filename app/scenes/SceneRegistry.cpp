/*
 * Hands one loaded set of catalogues to the scene registrations and picks the scene a plain start
 * opens.
 */
#include "app/scenes/SceneRegistry.h"

#include "app/scenes/MainMenuScene.h"
#include "app/scenes/UiGalleryScene.h"
#include "data/ContentCatalogues.h"

namespace baton {

std::shared_ptr<const ContentCatalogues> CataloguesOf(const SceneContext& context)
{
    if (context.catalogues) return context.catalogues;
    auto catalogues = std::make_shared<ContentCatalogues>();
    catalogues->Load(context.contentDir);
    // Not null even when loading failed.
    return catalogues;
}

void RegisterScenes(engine::SceneManager& scenes, const SceneContext& context)
{
    // Works on a copy because `context` is const; filling in the catalogues here keeps each
    // registration from loading the content folder again.
    SceneContext shared = context;
    shared.catalogues = CataloguesOf(context);
    RegisterUiGalleryScene(scenes, shared);
    RegisterMenuScenes(scenes, shared);
}

std::string DefaultScene(const engine::SceneManager& scenes)
{
    if (scenes.IsRegistered(std::string(kLoadingSceneName))) return std::string(kLoadingSceneName);
    return scenes.IsRegistered("MainMenu") ? "MainMenu" : std::string(kUiGallerySceneName);
}

}  // namespace baton
