#pragma once
/// The world a bot races in: the track of the room's map, the car models, the race vehicles of the
/// room built from the bot's own connection, and the race session every client runs
/// (StandardNetGame) driven by the bot's driver, counting down to the start as every client does
/// but with no window, camera, HUD or race windows. The session publishes, streams, counts legs
/// and exchanges race data as a person's does; only the race end is the bot's own (BotClient
/// leaves once the ranking is final).
#include <filesystem>
#include <string>

#include "race/fleet/BotProfile.h"

namespace engine {
class Scene;
namespace net {
class NetClient;
}
}  // namespace engine

namespace baton {

class ContentCatalogues;
class StandardNetGame;

/// What every bot world of a fleet is built from; must outlive the worlds.
struct BotWorldContent {
    const ContentCatalogues* catalogues = nullptr;
    std::filesystem::path contentDir;
};

/// Builds the world of `mapId` into `scene` (empty) for the bot `profile` on `client`, which must
/// outlive the scene. Returns its race session; nullptr (logged) when the map has no readable track.
StandardNetGame* BuildBotRaceWorld(engine::Scene& scene, const BotWorldContent& content, const std::string& mapId,
                                   const BotProfile& profile, engine::net::NetClient& client);

}  // namespace baton
