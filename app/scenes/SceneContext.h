#pragma once
// What every scene builder is given: the content folder, the room server, the catalogues.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

namespace baton {

class ContentCatalogues;

/// How a race scene started on its own is run (baton's --room-players, --drive, --freeze-at):
/// test clients and bots race without the menu.
struct RaceRunOptions {
    /// Players the room must hold before the race starts.
    int roomPlayers = 1;
    /// The local car follows the track by itself.
    bool scriptedDriver = false;
    /// The race windows are clicked through and the program ends back in the menu.
    bool playRaceEnd = false;
    /// With playRaceEnd, stop the process in its tracks (for a test to kill it): "" never,
    /// "countdown" when the countdown starts, "lap" after the first counted crossing.
    std::string freezeAt;
};

/// What scene builders may read: where the designer content is and which room server to use.
struct SceneContext {
    std::filesystem::path contentDir;
    /// "host:port" of the room server, or "" for the in-process server on loopback.
    std::string serverAddress;
    /// The catalogues of `contentDir`, shared by every builder; RegisterScenes loads them once
    /// when empty. Kept alive by the builders.
    std::shared_ptr<const ContentCatalogues> catalogues = nullptr;
    RaceRunOptions raceRun;
};

/// `context.catalogues`, or the catalogues of `context.contentDir` freshly loaded when empty
/// (failures are logged by the loader).
std::shared_ptr<const ContentCatalogues> CataloguesOf(const SceneContext& context);

/// Builds the scene of one track: (scene, map id, catalogues, content folder, run options).
using TrackSceneBuilder = std::function<void(engine::Scene&, const std::string&, const ContentCatalogues&,
                                             const std::filesystem::path&, const RaceRunOptions&)>;

/// Registers a scene, named by its map id, for every map of the catalogue that `wanted` accepts
/// and that has a track description (<contentDir>/tracks/<MapId>.json); `build` makes it when it
/// is loaded.
void RegisterTrackScenes(engine::SceneManager& scenes, const SceneContext& context,
                         const std::function<bool(const std::string&)>& wanted, TrackSceneBuilder build);

}  // namespace baton
