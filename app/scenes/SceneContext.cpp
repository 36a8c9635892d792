/*
 * Registers one scene per catalogue map that the caller wants and that has a track description
 * file, deferring the building itself until the scene is loaded.
 */
#include "app/scenes/SceneContext.h"

#include "data/ContentCatalogues.h"
#include "platform/core/SceneManager.h"
#include "race/track/TrackDescription.h"

namespace baton {

std::shared_ptr<const ContentCatalogues> CataloguesOf(const SceneContext& context) {
    // Catalogues already loaded are reused; otherwise each call loads its own set from the content
    // directory.
    if (context.catalogues) return context.catalogues;
    auto catalogues = std::make_shared<ContentCatalogues>();
    catalogues->Load(context.contentDir);
    return catalogues;
}

void RegisterTrackScenes(engine::SceneManager& scenes, const SceneContext& context,
                         const std::function<bool(const std::string&)>& wanted, TrackSceneBuilder build) {
    auto catalogues = CataloguesOf(context);
    const std::filesystem::path contentDir = context.contentDir;
    const RaceRunOptions run = context.raceRun;
    for (const auto& [mapId, config] : catalogues->mapConfigsSo.mapConfigs) {
        if (!wanted(mapId) || !std::filesystem::exists(TrackDescriptionPath(contentDir, mapId))) continue;
        // Everything is captured by value, so the builder outlives this call, and its shared
        // pointer keeps the catalogues alive for the scenes that point into them.
        scenes.RegisterScene(mapId, [catalogues, contentDir, run, build, id = mapId](engine::Scene& scene) {
            build(scene, id, *catalogues, contentDir, run);
        });
    }
}

}  // namespace baton
