/*
 * Turns the event's JSON into hidden template pins and a BowlingController that refers to them.
 * The pin positions, the pin shape and the camera delay are read before the first pin is created.
 * One mesh and one material are then shared by the pins, since they have the same shape. Mesh,
 * collider and centre of mass agree on one local frame: the origin at the foot and the long axis
 * along z, which BuildPin turns upright.
 */
#include "stunts/bowling/BowlingEventBuilder.h"

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "race/track/MeshWriter.h"
#include "race/track/TrackJsonReader.h"
#include "stunts/bowling/BowlingController.h"

namespace baton {

namespace {

using Reader = TrackJsonReader;

constexpr float kFootLift = 0.01f;  // a pin starts this far above the lane, so it never starts inside it
constexpr int kSides = 12;
const glm::vec4 kPinWhite{0.96f, 0.95f, 0.92f, 1.0f};
const glm::vec4 kPinRed{0.80f, 0.10f, 0.10f, 1.0f};

struct PinShape {
    float height = 1.6f;
    float width = 0.45f;
    float mass = 5.0f;
};

// Each setting falls back on its own: {"height": 2} gives a pin 2 m high that keeps the default
// width and mass.
PinShape ReadPinShape(const Reader& event) {
    PinShape shape;
    if (!event.Has("pin")) return shape;
    const Reader r = event.At("pin");
    r.ExpectKeys({"height", "width", "mass"});
    shape.height = r.Optional("height", shape.height, [](const Reader& v) { return v.Float(0.1f, 20.0f); });
    shape.width = r.Optional("width", shape.width, [](const Reader& v) { return v.Float(0.05f, 10.0f); });
    shape.mass = r.Optional("mass", shape.mass, [](const Reader& v) { return v.Float(0.1f, 5000.0f); });
    return shape;
}

// A pin's long axis is its local z (upright pins point it up); the mesh writer stands its
// cylinders on local y, so they are turned onto z.
std::shared_ptr<engine::Mesh> PinMesh(const PinShape& s) {
    const glm::mat4 upright = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    // The shift is applied inside the turned frame, so moving along the cylinder's y moves it up
    // the pin's z. For a 1.6 m pin, along(0.55) starts at z = 0.88 m.
    auto along = [&](float from) { return glm::translate(upright, glm::vec3(0.0f, from * s.height, 0.0f)); };
    const float r = s.width * 0.5f;
    MeshWriter mesh("BowlingPin");
    // Each part starts where the one below ends, as fractions of the height: 0.1, 0.55, 0.65,
    // 0.73, 0.83 and 1.0. Changing one length means moving the starts above it, or the pin gets a
    // gap or an overlap.
    mesh.Cylinder(along(0.0f), r * 0.8f, 0.1f * s.height, kSides, kPinWhite);
    mesh.Cylinder(along(0.1f), r, 0.45f * s.height, kSides, kPinWhite);
    mesh.Cylinder(along(0.55f), r * 0.75f, 0.1f * s.height, kSides, kPinWhite);
    mesh.Cylinder(along(0.65f), r * 0.6f, 0.08f * s.height, kSides, kPinRed);
    mesh.Cylinder(along(0.73f), r * 0.55f, 0.1f * s.height, kSides, kPinWhite);
    mesh.Cylinder(along(0.83f), r * 0.7f, 0.17f * s.height, kSides, kPinWhite);
    return mesh.Finish();
}

engine::Rigidbody* BuildPin(const StuntEventContext& context, const std::string& name, const glm::vec3& foot,
                            const PinShape& shape, const std::shared_ptr<engine::Mesh>& mesh,
                            const std::shared_ptr<engine::Material>& material) {
    engine::GameObject* pin = context.scene.CreateObject(name, &context.root);
    pin->SetActive(false);  // a template: the event shows copies of it
    pin->SetLayer(context.groundLayer);
    // Turning by -90 degrees about x takes local z to world up, the direction
    // BowlingController::IsDown measures the lean from.
    const glm::quat upright = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    pin->GetTransform().SetPositionAndRotation(foot + glm::vec3(0.0f, kFootLift, 0.0f), upright);
    auto* renderer = pin->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetSharedMaterial(material);
    auto* body = pin->AddComponent<engine::Rigidbody>();
    body->SetMass(shape.mass);
    // For a 1.6 m pin this is 0.64 m above the foot, below the box's middle at 0.8 m.
    body->SetCenterOfMass({0.0f, 0.0f, 0.4f * shape.height});  // a pin is heavier low down
    // Square in section, so a fallen pin slides to a stop instead of rolling away for ever.
    auto* collider = pin->AddComponent<engine::BoxCollider>();
    collider->SetSize({shape.width, shape.width, shape.height});
    // The box is centred on its own middle while the pin's origin is at the foot, so it is raised
    // by half the height to span z from 0 to the height.
    collider->SetCenter({0.0f, 0.0f, shape.height * 0.5f});
    return body;
}

}  // namespace

StuntPointsController* BowlingEventBuilder::Build(const StuntEventContext& context, const Reader& event) {
    // The camera keys belong in this list although the inherited helpers take the whole event to
    // read them.
    event.ExpectKeys({"kind", "pins", "pin", "cameraLerpDelay", "cameraLerpSpeed"});
    const Reader pins = event.At("pins");
    if (pins.Size() == 0) pins.Fail("has no pins: a bowling event needs at least one");
    std::vector<glm::vec3> feet;
    for (std::size_t i = 0; i < pins.Size(); ++i) feet.push_back(pins.Item(i).Vec3());
    const PinShape shape = ReadPinShape(event);
    const float lerpDelay = ReadLerpDelay(event);

    CameraLerpCtrl* camera = BuildLerpCamera(context, event);
    const auto mesh = PinMesh(shape);
    const auto material = TargetMaterial();
    auto* rules = context.rules.AddComponent<BowlingController>();
    for (std::size_t i = 0; i < feet.size(); ++i)
        rules->pinsRB.push_back(BuildPin(context, "Pin" + std::to_string(i), feet[i], shape, mesh, material));
    rules->cameraLerpDelay = lerpDelay;
    rules->cameraLerpCtrl = camera;
    return rules;
}

}  // namespace baton
