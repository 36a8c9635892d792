/*
 * Builds a drivable test scene by creating its objects and then joining their components through
 * public fields. BuildCarLab makes the camera, the services, the toolbar and the gauge first,
 * because the TestSpawner added afterwards is handed pointers to all of them. CarLabWiring covers
 * what the spawner is not given: the label with the car's name and the Shot and Tuning buttons.
 * RegisterCarLabScene only stores a builder, so no object is created until the scene manager runs
 * it.
 */
#include "app/devscenes/CarLabScene.h"

#include <memory>
#include <string>
#include <vector>

#include "app/devscenes/TextSpeedometer.h"
#include "data/ContentCatalogues.h"
#include "platform/assets/AssetStoreHost.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "platform/vehicle/BoxCarBuilder.h"
#include "platform/vehicle/VehicleCamera.h"
#include "vehicles/assembly/CarResourceManager.h"
#include "vehicles/input/KeyboardCarInput.h"
#include "vehicles/tools/CarScreenshotHelper.h"
#include "vehicles/tools/ConfiguratorHelper.h"
#include "vehicles/tools/TestSpawner.h"

namespace baton {
namespace {

namespace ui = engine::ui;
using engine::GameObject;

constexpr float kGroundLength = 2000.0f;  // metres of straight
constexpr float kGroundWidth = 400.0f;
constexpr float kMarkerSpacing = 25.0f;  // metres between the posts along the straight

// The lab's own wiring: the toolbar buttons that are not the spawner's, and the car's name.
class CarLabWiring : public engine::Component {
public:
    engine::Handle<TestSpawner> spawner;
    engine::Handle<ui::Label> carName;
    // Held here so that the listeners of Shot and Tuning last as long as this component.
    std::vector<engine::Subscription> subscriptions;

    // The name is polled, so a car switched by any route shows up without the spawner having to
    // announce it. Nothing is written while either handle is empty.
    void LateUpdate() override {
        if (spawner && carName) carName->SetText(spawner->CurCarId());
    }
};

std::shared_ptr<engine::Material> Lit(const char* name, glm::vec4 color) {
    return std::make_shared<engine::Material>(name, engine::ShadingModel::Lit, color);
}

void Solid(engine::Scene& scene, const char* name, GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
           std::shared_ptr<engine::Material> material, glm::vec3 position) {
    GameObject* o = scene.CreateObject(name, parent);
    o->GetTransform().SetLocalPosition(position);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(material));
}

// The test ground: the physics floor, its picture, and posts either side of the straight so
// speed can be seen as well as read.
void BuildGround(engine::Scene& scene, GameObject* world) {
    engine::BuildFlatGround(scene, "Ground", kGroundWidth, kGroundLength, 20.0f);
    Solid(scene, "GroundSurface", world, engine::primitives::Plane(kGroundLength * 0.5f),
          Lit("Asphalt", {0.36f, 0.37f, 0.39f, 1.0f}), {0.0f, 0.0f, 0.0f});
    // One mesh and two materials are shared by all the posts; only the positions differ.
    auto post = engine::primitives::Box({0.15f, 0.6f, 0.15f});
    auto red = Lit("Post", {0.85f, 0.2f, 0.15f, 1.0f});
    auto white = Lit("PostWhite", {0.92f, 0.92f, 0.9f, 1.0f});
    // From -1000 to 1000 in steps of 25 this gives 81 rows of two posts, both ends included. These
    // values are exact in a float, so the sum does not drift and the last row is not lost.
    for (float z = -kGroundLength * 0.5f; z <= kGroundLength * 0.5f; z += kMarkerSpacing) {
        // Colours alternate by row: z = -1000 gives -40, which is red; z = -975 gives -39, whose
        // remainder is -1 and not 0, so white. Posts of one colour are therefore 50 m apart.
        const bool even = static_cast<int>(z / kMarkerSpacing) % 2 == 0;
        for (float x : {-9.0f, 9.0f}) Solid(scene, "Post", world, post, even ? red : white, {x, 0.6f, z});
    }
}

GameObject* BuildCamera(engine::Scene& scene, GameObject* world) {
    GameObject* camera = scene.CreateObject("LabCamera", world);
    camera->GetTransform().SetPosition({6.0f, 3.0f, -8.0f});
    camera->GetTransform().LookAt({0.0f, 0.6f, 0.0f});
    camera->AddComponent<engine::Camera>()->fieldOfView = 55.0f;
    // BuildCarLab fetches this component and the screenshot helper back from the returned object,
    // so both have to be added here.
    camera->AddComponent<engine::VehicleCamera>();
    camera->AddComponent<engine::AudioListener>();
    camera->AddComponent<CarScreenshotHelper>();
    GameObject* sun = scene.CreateObject("Sun", world);
    // No position is set for the sun, so seen from the origin the target point doubles as the
    // light's direction: mostly down, a little towards -x and +z.
    sun->GetTransform().LookAt({-0.4f, -1.0f, 0.5f});
    sun->AddComponent<engine::DirectionalLight>();
    return camera;
}

// BuildToolbar fills this by position, so the order of the fields has to match its names array.
// Swapping two fields would still compile and would swap what the buttons do.
struct Toolbar {
    ui::Button* prev;
    ui::Button* next;
    ui::Button* reset;
    ui::Button* save;
    ui::Button* load;
    ui::Button* shot;
    ui::Button* tuning;
};

Toolbar BuildToolbar(ui::Canvas& canvas) {
    auto& bar = ui::Create<ui::Widget>(canvas, "Toolbar");
    // The middle half of the width and the first of twelve rows: columns 1 and 2 of the
    // four-column layout that BuildCarLab places its labels in.
    bar.SetAnchors({0.25f, 0.0f}, {0.75f, 1.0f / 12.0f});
    bar.SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});
    const char* names[7] = {"Prev", "Next", "Reset", "Save", "Load", "Shot", "Tuning"};
    ui::Button* buttons[7] = {};
    for (int i = 0; i < 7; ++i) {
        ui::Button& b = ui::CreateButton(bar, names[i], names[i]);
        // Each button takes a seventh of the bar at any width: Reset, with i = 2, runs from 2/7 to
        // 3/7. The insets below leave a gap of 6 between neighbours.
        b.SetAnchors({i / 7.0f, 0.0f}, {(i + 1) / 7.0f, 1.0f});
        b.SetOffsets({3.0f, 4.0f}, {-3.0f, -4.0f});
        if (auto* text = b.Find<ui::Label>("Text")) text->SetFontSize(18.0f);
        buttons[i] = &b;
    }
    return {buttons[0], buttons[1], buttons[2], buttons[3], buttons[4], buttons[5], buttons[6]};
}

// With zero offsets the label fills its anchor rectangle exactly. The text starts empty; the gauge
// or CarLabWiring writes it later.
ui::Label& PlaceLabel(ui::Canvas& canvas, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, float size) {
    ui::Label& label = ui::CreateLabel(canvas, name, "", size);
    label.SetAnchors(anchorMin, anchorMax);
    label.SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});
    return label;
}

}  // namespace

CarLab BuildCarLab(engine::Scene& scene, const ContentCatalogues& catalogues, const std::filesystem::path& contentDir) {
    GameObject* world = scene.CreateObject("World");
    auto* host = world->AddComponent<engine::AssetStoreHost>(contentDir / "models");
    world->AddComponent<engine::RenderDriver>();
    BuildGround(scene, world);
    GameObject* camera = BuildCamera(scene, world);

    GameObject* services = scene.CreateObject("LabServices");
    auto* resources = services->AddComponent<CarResourceManager>();
    resources->carResourcesHolder = &catalogues.carResourcesSo;
    // The store comes from the host added to the world above, so the host has to exist first.
    resources->store = host->Store();
    KeyboardCarInput::DefineDefaultAxes();
    auto* keyboard = services->AddComponent<KeyboardCarInput>();
    keyboard->SetIsInteractable(true);

    ui::Canvas& canvas = ui::CreateCanvas(scene, "CarLab");
    const Toolbar bar = BuildToolbar(canvas);
    auto* gauge = services->AddComponent<TextSpeedometer>();
    // Columns 0 and 3 and the bottom of column 1 hold the tuning panel: the gauge and the
    // car's name go in column 2.
    gauge->label = &PlaceLabel(canvas, "Speed", {0.5f, 10.0f / 12.0f}, {0.75f, 1.0f}, 24.0f);

    GameObject* spawnAt = scene.CreateObject("Spawner");
    // This is z = -800: 200 m from one end of the ground and 1800 m from the other.
    spawnAt->GetTransform().SetPosition({0.0f, 0.6f, -kGroundLength * 0.4f});
    auto* spawner = spawnAt->AddComponent<TestSpawner>();
    spawner->resetButton = bar.reset;
    spawner->nextButton = bar.next;
    spawner->prevButton = bar.prev;
    spawner->saveButton = bar.save;
    spawner->loadButton = bar.load;
    spawner->cameraController = camera->GetComponent<engine::VehicleCamera>();
    spawner->input = keyboard;
    spawner->carConfigSO = &catalogues.carConfigSo;
    spawner->speedometer = gauge;
    spawner->carResources = resources;

    auto* tuning = services->AddComponent<ConfiguratorHelper>();
    // The same object the spawner got, so the panel and the spawner work on one set of
    // configurations and not on copies.
    tuning->carConfigSo = &catalogues.carConfigSo;
    tuning->testSpawner = spawner;
    tuning->parent = &canvas;

    auto* screenshots = camera->GetComponent<CarScreenshotHelper>();
    auto* wiring = services->AddComponent<CarLabWiring>();
    wiring->spawner = spawner;
    wiring->carName = &PlaceLabel(canvas, "CarName", {0.5f, 1.0f / 12.0f}, {0.75f, 2.0f / 12.0f}, 30.0f);
    wiring->subscriptions.push_back(bar.shot->OnClick.Subscribe([screenshots] { screenshots->TakeScreenshot(); }));
    // The state is read at the click, so the button still toggles correctly when the panel was
    // opened or closed by other means.
    wiring->subscriptions.push_back(bar.tuning->OnClick.Subscribe([tuning] { tuning->SetOpen(!tuning->IsOpen()); }));
    return {spawner, tuning, screenshots};
}

void RegisterCarLabScene(engine::SceneManager& scenes, const SceneContext& context) {
    // The builder runs later, so it captures its own values and not the reference to context.
    auto catalogues = CataloguesOf(context);
    std::filesystem::path contentDir = context.contentDir;
    scenes.RegisterScene(std::string(kCarLabSceneName), [catalogues, contentDir](engine::Scene& scene) {
        BuildCarLab(scene, *catalogues, contentDir);
    });
}

}  // namespace baton
