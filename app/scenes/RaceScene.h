#pragma once
// The online track scenes: one per map of the catalogue that has a track description
// (<contentDir>/tracks/<MapId>.json), named by its map id and built when it is loaded. A race
// scene holds the track, the race session with every scene reference it uses, the race windows
// (finish, results), the HUD (countdown, speedometer, in-race buttons, chore notices and the
// on-screen controls of the profile's control scheme), the keyboard input of a desktop, the
// follow camera and the screen effects.
//
// Started on its own (baton --scene <MapId>) the scene enters a room of its map by itself,
// alone unless the run options ask for more players; a scripted run drives the local car along
// the track and plays the race end by itself (RaceRunOptions).
//
// Widget paths: Race/Hud/... (RaceHudBuilder.h), Race/RaceFinish/..., Race/RaceResults/...
// (RaceWindowsBuilder.h), Race/Settings/... (SettingsWindowBuilder.h).
#include <filesystem>
#include <string>

#include "app/scenes/SceneContext.h"
#include "platform/core/SceneManager.h"
#include "race/track/TrackBuilder.h"
#include "race/windows/RaceHudBuilder.h"
#include "race/windows/RaceWindowsBuilder.h"

namespace engine::net {
class NetClient;
}

namespace baton {

class ContentCatalogues;
class StandardNetGame;

/// What BuildRaceScene made; owned by the scene.
struct RaceSceneParts {
    StandardNetGame* session = nullptr;
    BuiltTrack track;
    RaceHud hud;
    RaceWindows windows;
};

/// Registers a race scene for every map of the catalogue with a track description.
void RegisterRaceScenes(engine::SceneManager& scenes, const SceneContext& context);

/// Builds the race on `mapId` into `scene`; models load from `<contentDir>/models`. The
/// catalogues and `client` must outlive the scene. A track that cannot be read is logged and
/// the scene is built without it.
RaceSceneParts BuildRaceScene(engine::Scene& scene, const std::string& mapId, const ContentCatalogues& catalogues,
                              const std::filesystem::path& contentDir, const RaceRunOptions& run,
                              engine::net::NetClient& client);

}  // namespace baton
