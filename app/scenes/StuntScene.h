#pragma once
// The stunt track scenes: one per map of the catalogue whose id starts "Stunt_" and that has a
// track description with a stunt section (<contentDir>/tracks/<MapId>.json), named by its map
// id. A stunt scene holds the track and its blocks (ramps, lanes), the stunt session
// (StuntController) with the event rules its section names, the run-up's end trigger, the
// follow camera with its pull-back, the round notices, the driving HUD (speedometer, buttons,
// on-screen controls), the keyboard input of a desktop and the results window.
//
// A scene whose description is missing, has no stunt section, names an event kind nobody builds
// or whose event objects are refused logs "Stunt scene <MapId>: ..." and goes back to the menu.
// Started with --drive the car is driven down the run-up by the scripted driver.
//
// Widget paths: Stunt/Hud/... (RaceHudBuilder.h), Stunt/RoundHud/{Round,Try,Result},
// Stunt/StuntResults/... (StuntResultsWindowBuilder.h).
#include <filesystem>
#include <string>
#include <string_view>

#include "app/scenes/SceneContext.h"
#include "platform/core/SceneManager.h"
#include "race/track/TrackBuilder.h"

namespace baton {

class ContentCatalogues;
class StuntController;
class StuntPointsController;
class StuntResultsWindow;
class RoundHudController;

/// What BuildStuntScene made; owned by the scene. `session` is null when the scene was refused.
struct StuntSceneParts {
    StuntController* session = nullptr;
    StuntPointsController* rules = nullptr;
    StuntResultsWindow* results = nullptr;
    RoundHudController* roundHud = nullptr;
    BuiltTrack track;
    engine::GameObject* endTrigger = nullptr;
    engine::GameObject* camera = nullptr;
};

/// Whether `mapId` names a stunt event's map ("Stunt_…").
bool IsStuntMapId(std::string_view mapId);

/// Registers a stunt scene for every stunt map of the catalogue with a track description.
void RegisterStuntScenes(engine::SceneManager& scenes, const SceneContext& context);

/// Builds the stunt event of `mapId` into `scene`; models load from `<contentDir>/models`. The
/// catalogues must outlive the scene.
StuntSceneParts BuildStuntScene(engine::Scene& scene, const std::string& mapId, const ContentCatalogues& catalogues,
                                const std::filesystem::path& contentDir, const RaceRunOptions& run);

}  // namespace baton
