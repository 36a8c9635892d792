/*
 * Builds the menu's 3D set under a single World object: the camera, a sun, the ground, five car
 * stands, the garage's floor and wall, and four camera spots. Small helpers create each piece, and
 * the ones needed later go back to the caller as plain pointers in MenuWorld. The camera is placed
 * last because it copies the pose of the lobby spot, which must exist by then.
 */
#include "app/scenes/MenuWorld.h"

#include "platform/assets/AssetStoreHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderDriver.h"

namespace baton {

namespace {

using engine::GameObject;
namespace prim = engine::primitives;

std::shared_ptr<engine::Material> Lit(const char* name, glm::vec4 color, float gloss) {
    auto m = std::make_shared<engine::Material>(name, engine::ShadingModel::Lit, color);
    m->Properties().SetFloat("_Glossiness", gloss);
    return m;
}

GameObject* Solid(engine::Scene& scene, const char* name, GameObject* parent, std::shared_ptr<engine::Mesh> mesh,
                  std::shared_ptr<engine::Material> mat, glm::vec3 pos) {
    GameObject* o = scene.CreateObject(name, parent);
    o->GetTransform().SetLocalPosition(pos);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(mat));
    return o;
}

// A round stand whose top is 0.4 m up, with a car-sized placeholder shape
// (shown while a model loads) as the stand's own renderer.
GameObject* Stand(engine::Scene& scene, const char* name, GameObject* parent, glm::vec3 pos, float radius) {
    // Function statics, made on the first call: all stands share this one pair of materials, so
    // changing either at run time changes every stand.
    static auto standMat = Lit("Stand", {0.32f, 0.34f, 0.40f, 1}, 0.6f);
    static auto ghostMat = [] {
        auto m = std::make_shared<engine::Material>("Placeholder", engine::ShadingModel::Lit,
                                                    glm::vec4(0.8f, 0.8f, 0.85f, 0.35f));
        m->SetBlend(engine::BlendMode::Transparent);
        return m;
    }();
    Solid(scene, (std::string(name) + "Base").c_str(), parent, prim::Cylinder(radius, 0.4f, 48), standMat, pos);
    // The display module lifts the car 0.4 m above its placeholder, onto the
    // stand's top; the placeholder shape stands there too.
    auto ghost = prim::Box({0.9f, 0.55f, 2.1f});
    // Box sizes count from the centre, so 0.55 is half the height, and raising the vertices by
    // 0.95 (0.4 + 0.55) puts the underside on the stand's top. The shift is in the mesh and not in
    // the transform, so the returned object's own position stays at the stand's foot.
    for (auto& v : ghost->vertices) v.position.y += 0.95f;
    ghost->Finish();
    GameObject* stand = Solid(scene, name, parent, ghost, ghostMat, pos);
    // Starts hidden. This object is returned rather than the base, so switching its renderer on or
    // off leaves the round stand in view.
    stand->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    return stand;
}

GameObject* Spot(engine::Scene& scene, const char* name, GameObject* parent, glm::vec3 eye, glm::vec3 target) {
    GameObject* s = scene.CreateObject(name, parent);
    // The position goes first, since LookAt turns the object from where it stands.
    s->GetTransform().SetPosition(eye);
    s->GetTransform().LookAt(target);
    return s;
}

}  // namespace

MenuWorld BuildMenuWorld(engine::Scene& scene, const std::filesystem::path& modelsDir) {
    MenuWorld w;
    GameObject* root = scene.CreateObject("World");
    root->AddComponent<engine::AssetStoreHost>(modelsDir);
    root->AddComponent<engine::RenderDriver>();
    w.camera = scene.CreateObject("MenuCamera", root);
    auto* cam = w.camera->AddComponent<engine::Camera>();
    cam->fieldOfView = 40.0f;
    w.camera->AddComponent<engine::PostProcessLayer>()->SetEnabled(false);
    GameObject* sun = scene.CreateObject("Sun", root);
    sun->GetTransform().LookAt({-0.45f, -1.0f, -0.6f});  // from above, in front of the cars
    sun->AddComponent<engine::DirectionalLight>();
    Solid(scene, "Ground", root, prim::Plane(80.0f), Lit("Ground", {0.42f, 0.45f, 0.40f, 1}, 0.05f), {0, 0, 0});
    w.lobbyStand = Stand(scene, "LobbyStand", root, {0, 0, 0}, 3.0f);
    w.garageStand = Stand(scene, "GarageStand", root, {24, 0, 0}, 2.8f);
    // Cars face +z; the cameras look at them from the front.
    const glm::vec3 places[3] = {{18.5f, 0, -7}, {24, 0, -7.5f}, {29.5f, 0, -7}};
    for (int i = 0; i < 3; ++i) {
        w.garagePlaces[i] = Stand(scene, ("GaragePlace" + std::to_string(i)).c_str(), root, places[i], 2.4f);
    }
    // The slab spans y = 0 to 0.04, which keeps its top clear of the ground plane at y = 0; two
    // surfaces at one height would flicker. It covers x 12 to 36 and z -12 to 6, so the wall below
    // stands along its back edge.
    Solid(scene, "GarageFloor", root, prim::Box({12, 0.02f, 9}), Lit("Floor", {0.22f, 0.23f, 0.26f, 1}, 0.5f),
          {24, 0.02f, -3});
    Solid(scene, "GarageWall", root, prim::Box({12, 3, 0.2f}), Lit("Wall", {0.55f, 0.57f, 0.6f, 1}, 0.1f),
          {24, 3, -12});
    w.lobbySpot = Spot(scene, "LobbySpot", root, {5.0f, 2.3f, 6.5f}, {0, 0.8f, 0});
    w.firstCarSpot = Spot(scene, "FirstCarSpot", root, {-5.5f, 2.1f, 6.0f}, {0, 0.8f, 0});
    w.garageSpot = Spot(scene, "GarageSpot", root, {28.0f, 6.8f, 10.0f}, {24, 0.2f, -3.0f});
    w.pickerSpot = Spot(scene, "PickerSpot", root, {28.5f, 2.5f, 6.0f}, {24, 0.8f, 0});
    w.camera->GetTransform().SetPositionAndRotation(w.lobbySpot->GetTransform().Position(),
                                                    w.lobbySpot->GetTransform().Rotation());
    return w;
}

}  // namespace baton
