/*
 * Turns the placements of a track description into scene nodes with colliders, meshes and track
 * components, and records the components in the BuiltTrack. Build drives it all: each placement
 * goes through Node, which asks the road frames for position and rotation, and the specialised
 * methods then add shapes in that node's local space. Volumes and visible parts are measured from
 * the road surface, so most methods zero the placement's height first. Gates and checkpoints share
 * CrossingTrigger, while push and drag zones share Zones and ZoneNode.
 */
#include "race/track/TrackObjectsBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "race/track/MeshWriter.h"
#include "race/track/RoadBuilder.h"
#include "vehicles/track/CheckpointTrigger.h"
#include "vehicles/track/CollisionPusher.h"
#include "vehicles/track/DragZone.h"
#include "vehicles/track/ExitController.h"
#include "vehicles/track/FinishTrigger.h"
#include "vehicles/track/FlagTrigger.h"
#include "vehicles/track/PushZone.h"

namespace baton {

namespace {

// At under 1 m per step, a point on the car falls inside a 3 m box on at least three steps, so a
// fast car can't jump over the trigger.
constexpr float kGateDepth = 3.0f;         // metres along the road; a car moves under 1 m per step
constexpr float kCheckpointHeight = 6.0f;  // metres
constexpr float kArchHeight = 6.5f;        // banner above the road, metres
const glm::vec4 kDark{0.12f, 0.12f, 0.13f, 1.0f};
const glm::vec4 kLight{0.95f, 0.95f, 0.93f, 1.0f};
const glm::vec4 kStartGreen{0.10f, 0.60f, 0.25f, 1.0f};
const glm::vec4 kHazard{0.95f, 0.75f, 0.05f, 1.0f};

void Draw(engine::GameObject& object, MeshWriter& mesh, const std::shared_ptr<engine::Material>& material) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(mesh.Finish());
    renderer->SetSharedMaterial(material);
}

// Zones picks between these overloads by type, so a further kind of zone needs its own Configure
// before Zones compiles for it.
void Configure(PushZone& zone, const PushZoneDescription& d) {
    zone.force = d.force;
    zone.rotationSpeed = d.rotationSpeed;
    zone.applyRotation = d.applyRotation;
}

void Configure(DragZone& zone, const DragZoneDescription& d) {
    zone.drag = d.drag;
    zone.angDrag = d.angDrag;
}

// Takes full side lengths and a centre in the node's local space. As a trigger, the box reports
// overlaps and doesn't block cars.
void TriggerBox(engine::GameObject& object, const glm::vec3& size, const glm::vec3& centre) {
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(centre);
    box->SetTrigger(true);
}

}  // namespace

// Only references are kept, so the road, track, materials and options must outlive the builder.
TrackObjectsBuilder::TrackObjectsBuilder(const RoadFrames& road, const TrackDescription& track,
                                         const TrackMaterials& materials, const TrackBuildOptions& options)
    : road_(road), track_(track), materials_(materials), options_(options) {}

// The node's local x runs across the road, y up and z along it; the box sizes and mesh offsets
// below rely on that.
engine::GameObject* TrackObjectsBuilder::Node(engine::GameObject& parent, const std::string& name,
                                              const TrackPlacement& place) const {
    engine::GameObject* node = parent.GetScene()->CreateObject(name, &parent);
    node->GetTransform().SetPositionAndRotation(road_.PositionOf(place), road_.RotationOf(place));
    return node;
}

engine::GameObject* TrackObjectsBuilder::CrossingTrigger(engine::GameObject& parent, const std::string& name,
                                                         const TrackPlacement& place, float height, float depth) const {
    engine::GameObject* node = Node(parent, name, place);
    node->SetLayer(options_.triggerLayer);
    float across = 2.0f * (road_.At(place.at).halfWidth + RoadBuilder::kKerbWidth + 2.0f);
    // The node may stand above the road, so the box is extended down by the same amount to keep
    // its footing under the surface. With height 6 and place.height 0.8, bottom is -1.8, the box
    // is 7.8 tall and its centre lies at 2.1. The top stays `height` above the node, not above the
    // road.
    float bottom = -kTriggerFooting - place.height;
    TriggerBox(*node, {across, height - bottom, depth}, {0.0f, (height + bottom) * 0.5f, 0.0f});
    return node;
}

FinishTrigger* TrackObjectsBuilder::Gate(engine::GameObject& parent, const std::string& name, const TrackGate& gate,
                                         FinishMode mode) const {
    // The trigger and arch stand on the road whatever height the placement gives; the trigger's
    // own height comes from gate.height.
    TrackPlacement onRoad = gate.place;
    onRoad.height = 0.0f;
    engine::GameObject* node = CrossingTrigger(parent, name, onRoad, gate.height, kGateDepth);
    auto* trigger = node->AddComponent<FinishTrigger>();
    trigger->mode = mode;
    // The spawn node hangs under the parent, beside the gate, and keeps the height given in its
    // own placement.
    trigger->spawnTransform = Node(parent, name + "Spawn", gate.spawn);
    // The posts stand 1.5 m outside the kerb, just within the trigger, which reaches 2 m beyond
    // it.
    Arch(*node, road_.At(gate.place.at).halfWidth + RoadBuilder::kKerbWidth + 1.5f, mode == FinishMode::Finish);
    return trigger;
}

// Two posts and a banner: chequered over the finish, green over the start.
void TrackObjectsBuilder::Arch(engine::GameObject& gate, float halfWidth, bool chequered) const {
    MeshWriter arch("Arch");
    glm::mat4 base(1.0f);
    // Box takes half extents, so each post runs from 1 m below the road to 7.5 m above it, leaving
    // no gap under its foot where the ground falls away.
    for (float side : {-1.0f, 1.0f})
        arch.Box(glm::translate(base, {side * halfWidth, kArchHeight * 0.5f, 0}),
                 {0.25f, kArchHeight * 0.5f + 1.0f, 0.25f}, kDark);
    constexpr int kSquares = 16;
    // Squares are sized to fill the width exactly: a halfWidth of 8 gives 1 m squares, the first
    // centred at x = -7.5, with rows centred 7 m and 8 m up.
    float square = 2.0f * halfWidth / kSquares;
    for (int i = 0; i < kSquares; ++i) {
        for (int row = 0; row < 2; ++row) {
            glm::vec4 color = chequered ? ((i + row) % 2 ? kDark : kLight) : kStartGreen;
            glm::vec3 at(-halfWidth + square * (i + 0.5f), kArchHeight + square * (row + 0.5f), 0.0f);
            arch.Box(glm::translate(base, at), {square * 0.5f, square * 0.5f, 0.1f}, color);
        }
    }
    Draw(gate, arch, materials_.vertexColored);
}

engine::GameObject* TrackObjectsBuilder::ZoneNode(engine::GameObject& parent, const std::string& name,
                                                  const TrackPlacement& place, const glm::vec3& size,
                                                  const std::shared_ptr<engine::Material>& pad) const {
    TrackPlacement onRoad = place;
    onRoad.height = 0.0f;
    engine::GameObject* node = Node(parent, name, onRoad);
    node->SetLayer(options_.triggerLayer);
    // A zone 2 m high gets a box 3 m tall centred at 0.5, so it spans -1 to 2 m around the road
    // surface.
    TriggerBox(*node, {size.x, size.y + kTriggerFooting, size.z}, {0.0f, (size.y - kTriggerFooting) * 0.5f, 0.0f});
    MeshWriter mesh(name + "Pad");
    glm::vec3 h = size * 0.5f;
    // Lifts the pad 5 cm so that it doesn't flicker against the road surface in the depth test.
    constexpr float kLift = 0.05f;
    mesh.FlatQuad({-h.x, kLift, -h.z}, {-h.x, kLift, h.z}, {h.x, kLift, h.z}, {h.x, kLift, -h.z}, glm::vec4(1.0f));
    Draw(*node, mesh, pad);
    return node;
}

// ZoneType is deduced from `built`, and components are appended in the order of the descriptions.
template <class ZoneType, class Description>
void TrackObjectsBuilder::Zones(engine::GameObject& parent, const std::string& name,
                                const std::vector<Description>& zones, const std::shared_ptr<engine::Material>& pad,
                                std::vector<ZoneType*>& built) const {
    for (std::size_t i = 0; i < zones.size(); ++i) {
        // The call depends on the template parameters, so `template` is needed for the compiler to
        // read AddComponent's angle brackets as template arguments.
        auto* zone = ZoneNode(parent, name + std::to_string(i), zones[i].place, zones[i].size, pad)
                         ->template AddComponent<ZoneType>();
        Configure(*zone, zones[i]);
        built.push_back(zone);
    }
}

FlagTrigger* TrackObjectsBuilder::Flag(engine::GameObject& parent, const FlagDescription& flag, int index) const {
    TrackPlacement onRoad = flag.place;
    onRoad.height = 0.0f;
    engine::GameObject* node = Node(parent, "Flag" + std::to_string(index), onRoad);
    node->SetLayer(options_.triggerLayer);
    TriggerBox(*node, {3.0f, 3.0f + kTriggerFooting, 3.0f}, {0.0f, (3.0f - kTriggerFooting) * 0.5f, 0.0f});
    auto* trigger = node->AddComponent<FlagTrigger>();
    // Makes one complete flag as a child of the trigger node, so each state can be shown or hidden
    // as a whole. The cloth is 0.7 m high and hangs down from clothTop: 3.2 puts it at the top of
    // the pole, from 2.5 to 3.2 m, and 1.2 puts it at 0.5 to 1.2 m.
    auto look = [&](const char* name, const glm::vec4& cloth, float clothTop) {
        engine::GameObject* shown = node->GetScene()->CreateObject(name, node);
        MeshWriter mesh(name);
        mesh.Cylinder(glm::mat4(1.0f), 0.06f, 3.2f, 6, kDark);
        mesh.Box(glm::translate(glm::mat4(1.0f), {0.55f, clothTop - 0.35f, 0}), {0.5f, 0.35f, 0.03f}, cloth);
        Draw(*shown, mesh, materials_.vertexColored);
        return shown;
    };
    trigger->notCollectedGo = look("NotCollected", {0.95f, 0.15f, 0.10f, 1.0f}, 3.2f);
    trigger->collectedGo = look("Collected", {0.55f, 0.55f, 0.55f, 1.0f}, 1.2f);
    // Both looks stand in the same place, so one must start hidden; a flag begins uncollected.
    trigger->collectedGo->SetActive(false);
    return trigger;
}

CollisionPusher* TrackObjectsBuilder::Pusher(engine::GameObject& parent, const PusherDescription& pusher,
                                             int index) const {
    TrackPlacement onRoad = pusher.place;
    onRoad.height = 0.0f;
    // The pivot carries the fixed post and marks the axis; the arm that turns is a separate child
    // with its own body.
    engine::GameObject* pivot = Node(parent, "Pusher" + std::to_string(index), onRoad);
    pivot->SetLayer(options_.staticLayer);
    MeshWriter post("PusherPost");
    post.Cylinder(glm::translate(glm::mat4(1.0f), {0, -0.5f, 0}), 0.4f, 2.3f, 10, kDark);
    Draw(*pivot, post, materials_.vertexColored);
    auto* postCollider = pivot->AddComponent<engine::BoxCollider>();
    postCollider->SetSize({0.8f, 2.3f, 0.8f});
    // Matches the drawn post, which runs from 0.5 m below the road to 1.8 m above it.
    postCollider->SetCenter({0, 0.65f, 0});

    engine::GameObject* arm = pivot->GetScene()->CreateObject("Arm", pivot);
    arm->SetLayer(options_.staticLayer);
    arm->GetTransform().SetLocalPosition({0, 0.9f, 0});
    auto* body = arm->AddComponent<engine::Rigidbody>();
    // A kinematic body isn't moved by contacts or gravity, so cars can't knock the arm off its
    // course.
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* armCollider = arm->AddComponent<engine::BoxCollider>();
    armCollider->SetSize({pusher.armLength, 0.9f, 0.5f});
    // The arm's origin stays on the axis and the box is shifted by half its length, so it turns
    // about its end. An armLength of 4 covers x from 0 to 4; the mesh below uses half extents for
    // the same shape.
    armCollider->SetCenter({pusher.armLength * 0.5f, 0, 0});
    MeshWriter look("PusherArm");
    look.Box(glm::translate(glm::mat4(1.0f), {pusher.armLength * 0.5f, 0, 0}), {pusher.armLength * 0.5f, 0.45f, 0.25f},
             kHazard);
    Draw(*arm, look, materials_.vertexColored);
    auto* component = arm->AddComponent<CollisionPusher>();
    component->rb = body;
    component->axisTransform = pivot;
    component->axis = {0.0f, 1.0f, 0.0f};
    component->rotationSpeed = pusher.rotationSpeed;
    component->force = pusher.force;
    return component;
}

void TrackObjectsBuilder::Build(engine::GameObject& parent, BuiltTrack& built) const {
    for (std::size_t i = 0; i < track_.spawnPoints.size(); ++i)
        built.spawnPoints.push_back(Node(parent, "SpawnPoint" + std::to_string(i), track_.spawnPoints[i]));
    // Without gates, both trigger pointers in `built` are left as they were.
    if (track_.hasGates) {
        built.startTrigger = Gate(parent, "Start", track_.start, FinishMode::Start);
        built.finishTrigger = Gate(parent, "Finish", track_.finish, FinishMode::Finish);
    }
    for (std::size_t i = 0; i < track_.checkpoints.size(); ++i) {
        // The checkpoint's own node is raised, and CrossingTrigger makes up for it by lowering the
        // bottom of the box.
        TrackPlacement respawn = track_.checkpoints[i];
        respawn.height = std::max(respawn.height, 0.8f);  // a car put back here drops onto its wheels
        engine::GameObject* node =
            CrossingTrigger(parent, "Checkpoint" + std::to_string(i), respawn, kCheckpointHeight, kGateDepth);
        built.checkpoints.push_back(node->AddComponent<CheckpointTrigger>());
    }
    Zones(parent, "PushZone", track_.pushZones, materials_.pushPad, built.pushZones);
    Zones(parent, "DragZone", track_.dragZones, materials_.dragPad, built.dragZones);
    // Flags, like the other lists, are recorded in description order, so an index in `built`
    // matches the one in the node's name.
    for (std::size_t i = 0; i < track_.flags.size(); ++i)
        built.flags.push_back(Flag(parent, track_.flags[i], static_cast<int>(i)));
    for (std::size_t i = 0; i < track_.pushers.size(); ++i)
        built.pushers.push_back(Pusher(parent, track_.pushers[i], static_cast<int>(i)));
    built.exitController = parent.GetScene()->CreateObject("Exit", &parent)->AddComponent<ExitController>();
}

}  // namespace baton
