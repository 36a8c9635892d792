#include "race/fleet/BotRaceWorld.h"

#include "data/ContentCatalogues.h"
#include "platform/assets/AssetStoreHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "race/CountdownController.h"
#include "race/fleet/BotSessionScope.h"
#include "race/session/StandardNetGame.h"
#include "race/track/TrackBuilder.h"
#include "race/track/TrackDescription.h"
#include "vehicles/assembly/CarResourceManager.h"
#include "vehicles/network/NetVehiclePool.h"

namespace baton {

StandardNetGame* BuildBotRaceWorld(engine::Scene& scene, const BotWorldContent& content, const std::string& mapId,
                                   const BotProfile& profile, engine::net::NetClient& client) {
    // First in the scene, so it runs before everything else of it in every phase.
    auto* scope = scene.CreateObject("BotSessionScope")->AddComponent<BotSessionScope>();
    std::optional<TrackDescription> description = LoadTrackDescription(TrackDescriptionPath(content.contentDir, mapId));
    if (!description) {
        engine::log::Error("Bot {}: the map {} has no readable track; the bot cannot race there", profile.name, mapId);
        return nullptr;
    }
    TrackBuildOptions options;
    options.scenery = false;  // nobody looks: the road, barriers and triggers are what the race needs
    const BuiltTrack track = BuildTrack(scene, *description, options);
    const ContentCatalogues& c = *content.catalogues;

    engine::GameObject* services = scene.CreateObject("BotServices");
    auto* resources = services->AddComponent<CarResourceManager>();
    resources->carResourcesHolder = &c.carResourcesSo;
    resources->store = services->AddComponent<engine::AssetStoreHost>(content.contentDir / "models")->Store();
    auto* pool = services->AddComponent<NetVehiclePool>();
    pool->content.levelSprites = &c.plLvlSpritesConfigSo;
    pool->Attach(client);
    auto* driver = services->AddComponent<BotDriver>();
    driver->skill = profile.skill;
    driver->name = profile.name;
    driver->FollowTrack(track);

    auto* session = services->AddComponent<StandardNetGame>();
    session->client = &client;
    session->vehiclePool = pool;
    session->carResources = resources;
    session->carConfigSO = &c.carConfigSo;
    session->mapConfigsSo = &c.mapConfigsSo;
    session->standardInput = driver;
    session->useStandardInput = true;
    // The start every client counts down to, without a label: a bot sets off with the persons,
    // not the countdown's seconds ahead of them.
    session->countdownController = services->AddComponent<CountdownController>();
    for (engine::GameObject* spawn : track.spawnPoints) session->spawnPoints.emplace_back(spawn);
    scope->session = session;
    return session;
}

}  // namespace baton
