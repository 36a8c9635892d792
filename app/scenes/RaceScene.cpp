/*
 * Assembles an online race from parts built elsewhere and joins them by pointer. BuildRaceScene
 * makes the track first, because the camera takes its sky and starting pose from it, then the
 * world, the service components, the HUD and the windows. The session comes after these since it
 * is handed pointers to them, and the inputs come after the session. Registration only stores a
 * builder, so none of this happens until a map's scene is loaded.
 */
#include "app/scenes/RaceScene.h"

#include <memory>

#include "app/scenes/DrivingInputWiring.h"
#include "app/scenes/StuntScene.h"
#include "data/ContentCatalogues.h"
#include "live/ChoresRaceController.h"
#include "menus/SettingsWindow.h"
#include "menus/SettingsWindowBuilder.h"
#include "menus/framework/WindowManager.h"
#include "platform/assets/AssetStoreHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/net/NetClient.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/RenderDriver.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "platform/vehicle/VehicleCamera.h"
#include "race/CountdownController.h"
#include "race/StandardGameInput.h"
#include "race/bots/BotDriver.h"
#include "race/session/RaceRoomEntry.h"
#include "race/session/RaceTestPilot.h"
#include "race/session/StandardNetGame.h"
#include "race/track/TrackDescription.h"
#include "vehicles/assembly/CarResourceManager.h"
#include "vehicles/effects/ScreenFX.h"
#include "vehicles/gauges/SpeedometerAnalog.h"
#include "vehicles/input/VehicleTouchInput.h"
#include "vehicles/network/NetVehiclePool.h"
#include "vehicles/track/ExitController.h"

namespace baton {

namespace {

using engine::GameObject;

// Keeps what the scene's wiring subscribed for the scene's lifetime.
class RaceWiring : public engine::Component {
public:
    // Held as a member so that the subscription lasts as long as this component, not just for the
    // call that made it.
    engine::Subscription hudHidden;
};

// The race is over once the finish window opens: the driving HUD makes way for the windows.
void HideHudAtTheFinish(GameObject& services, const RaceSceneParts& parts) {
    // The handler captures this pointer by value. `parts` is a reference to the caller's local
    // variable, which is gone by the time a window opens, so it must not be captured.
    engine::ui::Widget* hud = parts.hud.root;
    services.AddComponent<RaceWiring>()->hudHidden = parts.windows.manager->EOnOpen.Subscribe([hud](WindowID id) {
        // Other windows of this manager leave the HUD as it is, and nothing here turns it back on
        // after the finish.
        if (id == WindowID::RaceFinish) hud->SetActive(false);
    });
}

struct RaceWorld {
    GameObject* root = nullptr;
    GameObject* camera = nullptr;
    // Shared with the CarResourceManager, so car models load through the same store that the
    // world's host component holds.
    std::shared_ptr<engine::AssetStore> store;
};

RaceWorld BuildWorld(engine::Scene& scene, const std::filesystem::path& modelsDir, const BuiltTrack& track) {
    RaceWorld w;
    w.root = scene.CreateObject("World");
    w.store = w.root->AddComponent<engine::AssetStoreHost>(modelsDir)->Store();
    w.root->AddComponent<engine::RenderDriver>();
    GameObject* sun = scene.CreateObject("Sun", w.root);
    sun->GetTransform().LookAt({-0.4f, -1.0f, 0.5f});
    sun->AddComponent<engine::DirectionalLight>();
    w.camera = scene.CreateObject("RaceCamera", w.root);
    auto* camera = w.camera->AddComponent<engine::Camera>();
    camera->farClip = 4000.0f;
    ApplyTrackSky(track, *camera);
    w.camera->AddComponent<engine::PostProcessLayer>()->SetEnabled(false);
    auto* follow = w.camera->AddComponent<engine::VehicleCamera>();
    // A scene without a usable track has no spawn points, and front() on an empty vector is
    // undefined. The camera then keeps its default pose and gets no target here.
    if (!track.spawnPoints.empty()) {
        // Until the local car exists the camera looks at the grid from behind the first slot.
        const engine::Transform& grid = track.spawnPoints.front()->GetTransform();
        // Ten metres back along the slot's forward axis and four up: a slot at (0, 0, 50) facing
        // +z puts the camera at (0, 4, 40).
        w.camera->GetTransform().SetPosition(grid.Position() - grid.Forward() * 10.0f + glm::vec3(0, 4, 0));
        w.camera->GetTransform().LookAt(grid.Position());
        // The first slot stands in as the target; the session later receives this same
        // VehicleCamera as its cameraController.
        follow->SetTarget(track.spawnPoints.front());
    }
    return w;
}

BuiltTrack BuildTrackOf(engine::Scene& scene, const std::string& mapId, const std::filesystem::path& contentDir) {
    std::optional<TrackDescription> description = LoadTrackDescription(TrackDescriptionPath(contentDir, mapId));
    if (!description) {
        engine::log::Error("Race scene {}: no usable track description; the race has no track", mapId);
        // The empty track is a valid result that the callers handle: no camera start pose, no
        // session spawn points, and an exit controller added by BuildRaceScene.
        return {};
    }
    return BuildTrack(scene, *description);
}

void WireInputs(StandardNetGame& session, GameObject& services, const BuiltTrack& track, const RaceRunOptions& run) {
    if (run.playRaceEnd) {
        auto* pilot = services.AddComponent<RaceTestPilot>();
        pilot->session = &session;
        pilot->freezeAt = run.freezeAt;
    }
    // Stays null unless the run is scripted, and is passed on either way. The scripted driver and
    // the race end pilot are separate options, so a run can have one, both or neither.
    BotDriver* driver = nullptr;
    if (run.scriptedDriver) {
        driver = services.AddComponent<BotDriver>();
        driver->FollowTrack(track);
    }
    WireDrivingInput(session, services, driver);
}

}  // namespace

RaceSceneParts BuildRaceScene(engine::Scene& scene, const std::string& mapId, const ContentCatalogues& c,
                              const std::filesystem::path& contentDir, const RaceRunOptions& run,
                              engine::net::NetClient& client) {
    RaceSceneParts parts;
    // Must come before BuildWorld, which reads the track's sky and spawn points.
    parts.track = BuildTrackOf(scene, mapId, contentDir);
    RaceWorld world = BuildWorld(scene, contentDir / "models", parts.track);

    GameObject* services = scene.CreateObject("RaceServices");
    auto* resources = services->AddComponent<CarResourceManager>();
    // The address of a catalogue member is kept, here and in the components below, which is why
    // the catalogues have to outlive the scene.
    resources->carResourcesHolder = &c.carResourcesSo;
    resources->store = world.store;
    auto* pool = services->AddComponent<NetVehiclePool>();
    pool->content.levelSprites = &c.plLvlSpritesConfigSo;
    pool->Attach(client);
    auto* entry = services->AddComponent<RaceRoomEntry>();
    entry->mapId = mapId;
    entry->roomPlayers = run.roomPlayers;
    entry->mapConfigsSo = &c.mapConfigsSo;
    entry->carConfigSo = &c.carConfigSo;
    entry->client = &client;
    auto* screenFx = services->AddComponent<ScreenFX>();
    screenFx->postProcessLayer = world.camera->GetComponent<engine::PostProcessLayer>();
    // A track may bring its own exit controller; otherwise one is added to the services, so the
    // session is given one in both cases.
    ExitController* exit = parts.track.exitController;
    if (!exit) exit = services->AddComponent<ExitController>();

    engine::ui::Canvas& canvas = engine::ui::CreateCanvas(scene, "Race");
    parts.hud = BuildRaceHud(canvas);
    parts.windows = BuildRaceWindows(canvas, &c.plLvlSpritesConfigSo);
    // A second manager, apart from the one for the race windows. HideHudAtTheFinish listens only
    // to the other, so opening the settings from the HUD does not pass through that handler.
    auto* hudWindows = scene.CreateObject("HudWindows")->AddComponent<WindowManager>();
    hudWindows->Register(WindowID::Settings, BuildSettingsWindow(canvas));
    parts.hud.buttons->windowManager = hudWindows;

    auto* session = services->AddComponent<StandardNetGame>();
    session->client = &client;
    session->vehiclePool = pool;
    session->roomEntry = entry;
    session->carResources = resources;
    session->carConfigSO = &c.carConfigSo;
    session->mapConfigsSo = &c.mapConfigsSo;
    session->cameraController = world.camera->GetComponent<engine::VehicleCamera>();
    session->screenFx = screenFx;
    session->touchInput = parts.hud.touchInput;
    session->gameInput = parts.hud.buttons;
    session->countdownController = parts.hud.countdown;
    session->speedometer = parts.hud.speedometer;
    session->windowManager = parts.windows.manager;
    session->hudWindowManager = hudWindows;
    session->exitController = exit;
    session->choresRaceController = parts.hud.chores;
    for (GameObject* spawn : parts.track.spawnPoints) session->spawnPoints.emplace_back(spawn);
    // Called after the session's fields are filled in, since the pilot and the input wiring both
    // work on this session.
    WireInputs(*session, *services, parts.track, run);
    parts.session = session;
    HideHudAtTheFinish(*services, parts);
    return parts;
}

void RegisterRaceScenes(engine::SceneManager& scenes, const SceneContext& context) {
    // Stunt maps share the catalogue with the online ones and are left out here by their id.
    auto online = [](const std::string& mapId) { return !IsStuntMapId(mapId); };
    RegisterTrackScenes(scenes, context, online,
                        [](engine::Scene& scene, const std::string& mapId, const ContentCatalogues& catalogues,
                           const std::filesystem::path& contentDir, const RaceRunOptions& run) {
                            // The shared client is fetched when the scene is built, not at
                            // registration. The returned parts can be dropped because the scene
                            // owns the objects.
                            BuildRaceScene(scene, mapId, catalogues, contentDir, run, engine::net::NetClient::Shared());
                        });
}

}  // namespace baton
