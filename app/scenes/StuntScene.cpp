/*
 * Assembles a playable stunt event from a track description. Track and blocks come first, then
 * cameras, HUD and session, then the event's rules, and last the end trigger and the input. The
 * order matters because steps hand pointers on: the session takes the camera and the HUD parts,
 * and the event builder takes the session. The helpers return small structs of raw pointers to
 * objects the scene owns. When the description, the track or the event fails, an object that
 * leaves for the menu is put into the scene instead.
 */
#include "app/scenes/StuntScene.h"

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/scenes/DrivingInputWiring.h"
#include "data/ContentCatalogues.h"
#include "live/ChoresRaceController.h"
#include "menus/SettingsWindow.h"
#include "menus/SettingsWindowBuilder.h"
#include "menus/framework/WindowManager.h"
#include "platform/assets/AssetStoreHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "platform/vehicle/VehicleCamera.h"
#include "race/CountdownController.h"
#include "race/HudBuilders.h"
#include "race/RoundHudController.h"
#include "race/StandardGameInput.h"
#include "race/track/TrackDescription.h"
#include "race/track/TrackJsonReader.h"
#include "race/windows/RaceHudBuilder.h"
#include "stunts/session/StuntBlockBuilder.h"
#include "stunts/session/StuntController.h"
#include "stunts/session/StuntEventBuilder.h"
#include "stunts/session/StuntPointsController.h"
#include "stunts/session/StuntResultsWindow.h"
#include "stunts/session/StuntResultsWindowBuilder.h"
#include "stunts/targets/RunUpDriver.h"
#include "vehicles/assembly/CarResourceManager.h"
#include "vehicles/cameras/CameraSetDistanceCtrl.h"
#include "vehicles/gauges/SpeedometerAnalog.h"
#include "vehicles/input/VehicleTouchInput.h"
#include "vehicles/track/CollisionTrigger.h"
#include "vehicles/track/ExitController.h"

namespace baton {

namespace {

using engine::GameObject;

constexpr int kStaticLayer = 0;
// The end trigger, the session and the event context are all given this value; if they differed,
// the trigger would watch for a layer the car is not on.
constexpr int kCarLayer = 3;

// Keeps what the scene's wiring subscribed for the scene's lifetime.
class StuntWiring : public engine::Component {
public:
    engine::Subscription endTrigger;
    engine::Subscription hudHidden;
};

// A scene that cannot be played goes back to the menu in its first frame.
class ReturnToMenu : public engine::Component {
public:
    void Start() override {
        if (auto* exit = GetComponent<ExitController>()) exit->ReturnToLobby();
    }
};

// Only prepares the departure: the leaving happens later, when ReturnToMenu starts, so callers can
// still return normally from the middle of building. ReturnToMenu looks for the ExitController on
// its own object, so both have to go on the same one.
void GoBackToMenu(engine::Scene& scene, const std::string& mapId, const std::string& reason) {
    engine::log::Error("Stunt scene {}: {}; back to the menu", mapId, reason);
    GameObject* back = scene.CreateObject("BackToMenu");
    back->AddComponent<ExitController>();
    back->AddComponent<ReturnToMenu>();
}

// What BuildWorld made and later steps need. The two vantage pointers stay null when the section
// has no vantage and reach the event builder that way, so a builder that uses them has to check.
struct StuntWorld {
    GameObject* camera = nullptr;
    GameObject* vantageCamera = nullptr;
    GameObject* vantagePoint = nullptr;
    std::shared_ptr<engine::AssetStore> store;
};

GameObject& PlaceAt(GameObject& object, const StuntPose& pose) {
    object.GetTransform().SetPositionAndRotation(pose.position, StuntBlockBuilder::RotationOf(pose.yaw));
    return object;
}

GameObject* Camera(engine::Scene& scene, GameObject& parent, const char* name, const BuiltTrack& track) {
    GameObject* object = scene.CreateObject(name, &parent);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->farClip = 4000.0f;
    ApplyTrackSky(track, *camera);
    return object;
}

void BuildVantage(engine::Scene& scene, GameObject& root, const StuntSection& stunt, const BuiltTrack& track,
                  StuntWorld& w) {
    if (!stunt.hasVantage) return;
    w.vantagePoint = scene.CreateObject("VantagePoint", &root);
    w.vantagePoint->GetTransform().SetPosition(stunt.vantage.position);
    w.vantagePoint->GetTransform().LookAt(stunt.vantage.lookAt);
    w.vantageCamera = Camera(scene, root, "VantageCamera", track);
    // Two cameras now exist; this one starts inactive, which leaves the picture to the follow
    // camera.
    w.vantageCamera->SetActive(false);
}

StuntWorld BuildWorld(engine::Scene& scene, const std::filesystem::path& modelsDir, const BuiltTrack& track,
                      const StuntSection& stunt) {
    StuntWorld w;
    GameObject* root = scene.CreateObject("World");
    w.store = root->AddComponent<engine::AssetStoreHost>(modelsDir)->Store();
    root->AddComponent<engine::RenderDriver>();
    GameObject* sun = scene.CreateObject("Sun", root);
    sun->GetTransform().LookAt({-0.4f, -1.0f, 0.5f});
    sun->AddComponent<engine::DirectionalLight>();
    w.camera = Camera(scene, *root, "StuntCamera", track);
    auto* follow = w.camera->AddComponent<engine::VehicleCamera>();
    follow->distance = stunt.followDistance;
    // Until the car exists the camera looks down the run-up from behind the spawn.
    const glm::vec3 forward = StuntBlockBuilder::RotationOf(stunt.spawn.yaw) * glm::vec3(0, 0, 1);
    // With a yaw of 0 forward is +z, so a spawn at the origin puts the camera at (0, 4, -10): 10
    // behind and 4 above.
    w.camera->GetTransform().SetPosition(stunt.spawn.position - forward * 10.0f + glm::vec3(0, 4, 0));
    w.camera->GetTransform().LookAt(stunt.spawn.position);
    BuildVantage(scene, *root, stunt, track, w);
    return w;
}

GameObject* BuildEndTrigger(engine::Scene& scene, GameObject& root, const StuntSection& stunt, StuntController& session,
                            StuntWiring& wiring) {
    GameObject* end = scene.CreateObject("RunUpEnd", &root);
    end->GetTransform().SetPositionAndRotation(stunt.endTriggerPosition,
                                               StuntBlockBuilder::RotationOf(stunt.endTriggerYaw));
    auto* box = end->AddComponent<engine::BoxCollider>();
    box->SetSize(stunt.endTriggerSize);
    box->SetTrigger(true);
    auto* trigger = end->AddComponent<CollisionTrigger>();
    trigger->carLayer = kCarLayer;
    // The lambda holds a handle and not a raw pointer because trigger and session are separate
    // objects: should the session be destroyed first, the check finds it gone and the call is
    // skipped.
    engine::Handle<StuntController> target(&session);
    wiring.endTrigger = trigger->enterEvents.Subscribe([target] {
        if (target) target->OnDisableInputTrigger();
    });
    return end;
}

// The scripted driver runs straight down the run-up at full throttle: a race driver would brake
// and swerve for the pins and the board the run is aimed at.
void WireInputs(StuntController& session, GameObject& services, const StuntPose& spawn, const RaceRunOptions& run) {
    // Stays null unless the run asks for a scripted driver. Origin and heading come from the spawn
    // pose, so the driver's line is the one the car starts on.
    RunUpDriver* driver = nullptr;
    if (run.scriptedDriver) {
        driver = services.AddComponent<RunUpDriver>();
        driver->origin = spawn.position;
        driver->heading = spawn.yaw;
    }
    WireDrivingInput(session, services, driver);
}

struct StuntHud {
    RaceHud drive;
    RoundHudController* rounds = nullptr;
    StuntWindows windows;
    WindowManager* hudWindows = nullptr;
};

// Hides `gone` and puts `next` where it was, so the bar has no gap.
void HideInPlaceOf(const engine::Handle<engine::ui::Button>& gone, const engine::Handle<engine::ui::Button>& next) {
    // Either handle may be empty: without `gone` nothing moves, and without `next` the button is
    // just hidden and its gap stays. Anchors are copied along with the offsets because offsets are
    // measured from them.
    if (!gone) return;
    gone->GetGameObject().SetActive(false);
    if (!next) return;
    next->SetAnchors(gone->AnchorMin(), gone->AnchorMax());
    next->SetOffsets(gone->OffsetMin(), gone->OffsetMax());
}

StuntHud BuildHud(engine::Scene& scene, StuntWiring& wiring) {
    engine::ui::Canvas& canvas = engine::ui::CreateCanvas(scene, "Stunt");
    StuntHud hud;
    hud.drive = BuildRaceHud(canvas);
    // Chores, the start countdown, the checkpoint reset and the camera switch belong to online
    // races: a stunt car has no checkpoint and its camera is the event's.
    hud.drive.chores->GetGameObject().SetActive(false);
    hud.drive.countdown->GetGameObject().SetActive(false);
    StandardGameInput& buttons = *hud.drive.buttons;
    HideInPlaceOf(buttons.resetButton, buttons.settingsButton);
    HideInPlaceOf(buttons.switchCameraCodeButton, buttons.quitButton);
    hud.rounds = &BuildRoundHud(canvas);
    hud.windows = BuildStuntWindows(canvas);
    hud.hudWindows = scene.CreateObject("HudWindows")->AddComponent<WindowManager>();
    hud.hudWindows->Register(WindowID::Settings, BuildSettingsWindow(canvas));
    hud.drive.buttons->windowManager = hud.hudWindows;
    // The event is over once the results open: the driving HUD makes way for them.
    engine::ui::Widget* driving = hud.drive.root;
    // Only the StuntResults id hides the HUD. The results are built on the canvas itself and not
    // under the HUD's root, so they stay visible when that root goes inactive.
    wiring.hudHidden = hud.windows.manager->EOnOpen.Subscribe([driving](WindowID id) {
        if (id == WindowID::StuntResults) driving->SetActive(false);
    });
    return hud;
}

// Expects world and HUD to be complete, because it copies their pointers into the session. The
// rules are still missing on return: BuildStuntScene sets stuntPointsController once the event is
// built.
StuntController& BuildSession(engine::Scene& scene, const StuntSection& stunt, const ContentCatalogues& c,
                              const StuntWorld& world, const StuntHud& hud, CarResourceManager& resources,
                              ExitController& exit) {
    StuntController& session =
        *PlaceAt(*scene.CreateObject("StuntSession"), stunt.spawn).AddComponent<StuntController>();
    session.carConfigSO = &c.carConfigSo;
    session.carResources = &resources;
    session.cameraController = world.camera->GetComponent<engine::VehicleCamera>();
    session.touchInput = hud.drive.touchInput;
    session.speedometer = hud.drive.speedometer;
    session.standardGameInput = hud.drive.buttons;
    session.exitController = &exit;
    session.fallHeight = stunt.fallHeight;
    session.carLayer = kCarLayer;
    session.windowManagers = {hud.windows.manager, hud.hudWindows};
    // The pull-back works on the same VehicleCamera the session follows with. It is entered twice:
    // as cameraSetDistanceCtrl for the session to use, and among the resettables so that it is
    // reset with the rest.
    auto* pullBack = session.GetGameObject().AddComponent<CameraSetDistanceCtrl>();
    pullBack->cameraController = session.cameraController;
    pullBack->lerpSpeed = stunt.pullBackSpeed;
    pullBack->targetDist = stunt.pullBackDistance;
    session.cameraSetDistanceCtrl = pullBack;
    session.resettables.emplace_back(pullBack);
    hud.windows.results->stuntController = &session;
    return session;
}

// The event's own objects, from its builder; nullptr (logged) when it cannot be played.
StuntPointsController* BuildEvent(const StuntEventContext& context, const std::string& mapId) {
    // Built on the first call and kept for the life of the program, so later stunt scenes share
    // it.
    static const std::unique_ptr<StuntEventRegistry> registry = [] {
        auto r = std::make_unique<StuntEventRegistry>();
        RegisterStuntEvents(*r);
        return r;
    }();
    const StuntSection& stunt = context.stunt;
    StuntEventBuilder* builder = registry->Find(stunt.eventKind);
    if (!builder) {
        engine::log::Error("Stunt scene {}: no stunt event of kind \"{}\"", mapId, stunt.eventKind);
        return nullptr;
    }
    // With exceptions switched off, malformed text yields a discarded value in place of a thrown
    // parse error.
    const nlohmann::json event = nlohmann::json::parse(stunt.eventJson, nullptr, false);
    // Only TrackFieldError is turned into a refusal here; other exceptions leave the function. A
    // builder that returns nullptr is refused by BuildStuntScene just the same.
    try {
        return builder->Build(context, TrackJsonReader(event, "stunt.event"));
    } catch (const TrackFieldError& e) {
        engine::log::Error("Stunt scene {}: field '{}' {}", mapId, e.Field(), e.what());
        return nullptr;
    }
}

// A returned description is sure to have a stunt section, so BuildStuntScene may dereference it
// unchecked. A failed load passes through as an empty optional.
std::optional<TrackDescription> StuntDescription(const std::string& mapId, const std::filesystem::path& contentDir) {
    std::optional<TrackDescription> description = LoadTrackDescription(TrackDescriptionPath(contentDir, mapId));
    if (description && !description->stunt) {
        engine::log::Error("Stunt scene {}: the track has no stunt section", mapId);
        return std::nullopt;
    }
    return description;
}

}  // namespace

bool IsStuntMapId(std::string_view mapId) { return mapId.starts_with("Stunt_"); }

// On refusal the returned parts can be half filled: after a failed event, track and camera are
// still set. Callers should go by `session`, which is filled in only at the end.
StuntSceneParts BuildStuntScene(engine::Scene& scene, const std::string& mapId, const ContentCatalogues& c,
                                const std::filesystem::path& contentDir, const RaceRunOptions& run) {
    StuntSceneParts parts;
    std::optional<TrackDescription> description = StuntDescription(mapId, contentDir);
    if (!description) {
        GoBackToMenu(scene, mapId, "no usable stunt track");
        return parts;
    }
    // Refers into the local description, which is gone once this function returns; whatever the
    // scene keeps has to be copied out of it.
    const StuntSection& stunt = *description->stunt;
    parts.track = BuildTrack(scene, *description);
    if (!parts.track.root) {
        GoBackToMenu(scene, mapId, "the track could not be built");
        return parts;
    }
    const StuntBlockBuilder blocks;
    for (const StuntBlock& block : stunt.blocks) blocks.Build(*parts.track.root, block, kStaticLayer);
    StuntWorld world = BuildWorld(scene, contentDir / "models", parts.track, stunt);
    parts.camera = world.camera;

    GameObject* services = scene.CreateObject("StuntServices");
    auto* wiring = services->AddComponent<StuntWiring>();
    auto* resources = services->AddComponent<CarResourceManager>();
    resources->carResourcesHolder = &c.carResourcesSo;
    resources->store = world.store;
    ExitController* exit = parts.track.exitController;
    if (!exit) exit = services->AddComponent<ExitController>();

    StuntHud hud = BuildHud(scene, *wiring);
    StuntController& session = BuildSession(scene, stunt, c, world, hud, *resources, *exit);
    std::vector<Resettable*> extra;
    // Lends the builder what has been built so far. It carries the address of the local `extra`,
    // so no event object may hold on to the context after the build.
    const StuntEventContext context{scene,
                                    *parts.track.root,
                                    session.GetGameObject(),
                                    stunt,
                                    session,
                                    hud.rounds,
                                    hud.windows.manager,
                                    world.camera,
                                    world.vantageCamera,
                                    world.vantagePoint,
                                    kStaticLayer,
                                    kCarLayer,
                                    &extra};
    StuntPointsController* rules = BuildEvent(context, mapId);
    if (!rules) {
        // The session has no rules at this point, so it is removed at once rather than left for
        // the first frame. Track, cameras and HUD stay until the scene is left.
        scene.DestroyImmediate(&session.GetGameObject());
        GoBackToMenu(scene, mapId, "the event could not be built");
        return parts;
    }
    // Set after Build, so these values win over anything the event builder wrote to the same
    // fields.
    rules->rounds = stunt.rounds;
    rules->allowedTryNum = stunt.attempts;
    rules->roundHudController = hud.rounds;
    rules->windowManager = hud.windows.manager;
    session.stuntPointsController = rules;
    for (Resettable* part : extra) session.resettables.emplace_back(part);
    // Trigger and input are wired only now that the event is certain, so a refused scene has
    // neither of them tied to a destroyed session.
    parts.endTrigger = BuildEndTrigger(scene, *parts.track.root, stunt, session, *wiring);
    WireInputs(session, *services, stunt.spawn, run);
    parts.session = &session;
    parts.rules = rules;
    parts.results = hud.windows.results;
    parts.roundHud = hud.rounds;
    return parts;
}

// TrackSceneBuilder returns nothing, so the parts are dropped here; a caller that wants them has
// to call BuildStuntScene itself.
void RegisterStuntScenes(engine::SceneManager& scenes, const SceneContext& context) {
    RegisterTrackScenes(scenes, context, IsStuntMapId, BuildStuntScene);
}

}  // namespace baton
