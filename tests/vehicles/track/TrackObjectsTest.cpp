// Track objects in a headless scene: a car-like body drives into their triggers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/assets/ModelAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"
#include "vehicles/assembly/ModelCollision.h"
#include "vehicles/track/ArrayPlacer.h"
#include "vehicles/track/CheckpointTrigger.h"
#include "vehicles/track/CollisionPusher.h"
#include "vehicles/track/CollisionTrigger.h"
#include "vehicles/track/DragZone.h"
#include "vehicles/track/FinishTrigger.h"
#include "vehicles/track/FlagTrigger.h"
#include "vehicles/track/IRaceCar.h"
#include "vehicles/track/PlacingHelper.h"
#include "vehicles/track/PushZone.h"
#include "vehicles/track/RaceChores.h"

namespace baton {
namespace {

// Stands in for the networked race component: records what the track told it.
struct FakeRaceCar : engine::Component, IRaceCar {
    // Whether this client drives the car. Tests clear it to play another player's car.
    bool mine = true;
    // Addresses, not copies, so a test can check which node was reported and how many times.
    std::vector<engine::Transform*> resets;
    std::vector<std::pair<FinishMode, engine::Transform*>> laps;
    bool IsMine() const override { return mine; }
    void UpdateResetTransform(engine::Transform& node) override { resets.push_back(&node); }
    void OnLapFinish(FinishMode mode, engine::Transform& node) override { laps.emplace_back(mode, &node); }
    // Required by the interface; the triggers tested here are judged by the two recorded calls.
    void ResetToCheckpoint() override {}
    void SwitchCameraMode() override {}
};

class TrackTest : public ::testing::Test {
protected:
    engine::test::TestWorld world;
    // Refers into the world and so must stay declared after it, since members are initialised in
    // order of declaration.
    engine::Scene& scene = world.Scene();

    // A floating body with its collider on a child, like a car model, moving along +z.
    engine::Rigidbody* Car(FakeRaceCar** race = nullptr, glm::vec3 at = {0, 0, -5}, float speed = 10.0f) {
        engine::GameObject* root = scene.CreateObject("Car");
        root->GetTransform().SetPosition(at);
        auto* body = root->AddComponent<engine::Rigidbody>();
        // Without gravity the body keeps its height and flies straight through the zones, so its
        // position follows from speed and time.
        body->SetUseGravity(false);
        // With the collider on a child, a trigger has to get from the object it touched to the
        // race component on the root.
        scene.CreateObject("Hull", root)->AddComponent<engine::BoxCollider>();
        body->SetVelocity(glm::vec3(0, 0, speed));
        auto* r = root->AddComponent<FakeRaceCar>();
        if (race) *race = r;
        return body;
    }

    // Builds an object with a trigger box and the component under test, and returns the component.
    // The default box reaches 2 m to each side and up and down, and 1 m before and behind its
    // centre.
    template <class T>
    T* Zone(glm::vec3 at = {0, 0, 0}, glm::vec3 size = {4, 4, 2}) {
        engine::GameObject* o = scene.CreateObject("Zone");
        o->GetTransform().SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        // A trigger reports overlaps and does not block, so cars pass through.
        box->SetTrigger(true);
        return o->AddComponent<T>();
    }
};

// From z = -5 at 10 m/s the car covers 30 m in 3 s and ends near z = 25, having crossed the lines
// at 0, 10 and 20 in that order.
TEST_F(TrackTest, CheckpointAndFinishLinesReportTheirNodes) {
    FakeRaceCar* race = nullptr;
    Car(&race, {0, 0, -5});
    auto* checkpoint = Zone<CheckpointTrigger>({0, 0, 0});
    auto* start = Zone<FinishTrigger>({0, 0, 10});
    auto* finish = Zone<FinishTrigger>({0, 0, 20});
    finish->mode = FinishMode::Finish;
    engine::GameObject* spawn = scene.CreateObject("Spawn");
    finish->spawnTransform = spawn;
    world.RunFor(3.0);
    // Once per crossing, not once per step spent inside the box.
    ASSERT_EQ(race->resets.size(), 1u);
    EXPECT_EQ(race->resets[0], &checkpoint->GetTransform());
    ASSERT_EQ(race->laps.size(), 2u);
    EXPECT_EQ(race->laps[0], std::make_pair(FinishMode::Start, &start->GetTransform()));  // no spawn set: its own node
    // With a spawn object set, its transform is reported in place of the line's own, so a car can
    // be put back somewhere other than on the line.
    EXPECT_EQ(race->laps[1], std::make_pair(FinishMode::Finish, &spawn->GetTransform()));
}

TEST_F(TrackTest, FlagIsCollectedOnlyByTheLocalPlayersCar) {
    std::vector<std::pair<DailyChoresTypes, int>> reports;
    auto sub = RaceChores::EOnPerform.Subscribe([&](DailyChoresTypes t, int v) { reports.emplace_back(t, v); });
    auto* flag = Zone<FlagTrigger>();
    flag->notCollectedGo = scene.CreateObject("Flag");
    flag->collectedGo = scene.CreateObject("Taken");
    FakeRaceCar* other = nullptr;
    // Centred on the zone's side edge at x = 2, so half of the hull passes through it. In 1.5 s
    // the car moves from z = -5 to about 10 and is clear of the zone.
    Car(&other, {2, 0, -5});
    // Set before the world runs, so no trigger ever sees this car as the local player's.
    other->mine = false;
    world.RunFor(1.5);
    EXPECT_TRUE(flag->IsActive());  // someone else's car passed: still there on this client
    EXPECT_TRUE(flag->notCollectedGo->ActiveSelf());
    EXPECT_FALSE(flag->collectedGo->ActiveSelf());
    // A new car is the local player's by default. It starts on the other side, while the first has
    // long passed.
    Car(nullptr, {-2, 0, -5});
    world.RunFor(1.5);
    EXPECT_FALSE(flag->IsActive());
    EXPECT_FALSE(flag->notCollectedGo->ActiveSelf());
    EXPECT_TRUE(flag->collectedGo->ActiveSelf());
    // The count covers both passes: the other player's car must not have added to the daily chore.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(DailyChoresTypes::CollectFlags, 1));
}

// Two cars cross side by side, one with the layer on its root and one with it on the hull. The
// trigger looks at the object that carries the collider, so just the second fires it.
TEST_F(TrackTest, CollisionTriggerFiresForColliderOnTheCarLayerOnly) {
    auto* trigger = Zone<CollisionTrigger>();
    int fired = 0;
    auto sub = trigger->enterEvents.Subscribe([&] { ++fired; });
    engine::Rigidbody* off = Car(nullptr, {1, 0, -5});
    off->GetGameObject().SetLayer(3);  // the root is on the layer, the collider's object is not
    engine::Rigidbody* on = Car(nullptr, {-1, 0, -5});
    // Child 0 is the hull, the only child Car creates.
    on->GetTransform().GetChild(0)->GetGameObject().SetLayer(3);
    world.RunFor(1.5);
    EXPECT_EQ(fired, 1);
}

TEST_F(TrackTest, DragZoneSlowsButNeverReversesAndLeavesRestingBodiesAlone) {
    auto* zone = Zone<DragZone>({0, 0, 0}, {40, 4, 40});
    zone->drag = 1000.0f;  // strong enough to stop anything in one step
    zone->angDrag = 1.0f;
    // Starts 1 m before the centre of a zone reaching 20 m each way, so it is inside from the
    // beginning. Even undamped, at 200 m/s it would move only about 3.3 m in a step of 1/60 s.
    engine::Rigidbody* fast = Car(nullptr, {5, 0, -1}, 200.0f);
    fast->SetAngularVelocity(glm::vec3(0, 20, 0));
    // A body at rest has no direction to brake against. Dividing by its speed of zero would give
    // NaN, which the comparison with zero below would catch.
    engine::Rigidbody* still = Car(nullptr, {-5, 0, 0}, 0.0f);
    world.RunFrames(3);
    // Drag this strong would take off more than the whole speed in a step. It has to be limited to
    // the speed there is, so the body ends at rest and is not thrown backwards; the spin is
    // checked the same way.
    EXPECT_GE(fast->Velocity().z, 0.0f);
    EXPECT_LT(fast->Velocity().z, 1e-3f);
    EXPECT_GE(fast->AngularVelocity().y, 0.0f);
    EXPECT_FLOAT_EQ(glm::length(still->Velocity()), 0.0f);
    // The formula itself: drag 0.1 at 10 m/s takes 0.1 m/s off per step.
    zone->drag = 0.1f;
    // The resting body is used again, since its speed is exactly known to be zero before this.
    still->SetVelocity(glm::vec3(10, 0, 0));
    world.RunFrames(1);
    EXPECT_NEAR(still->Velocity().x, 9.9f, 1e-3f);
}

TEST_F(TrackTest, PushZonePushesAlongItsForwardAndTurnsBodiesTowardIt) {
    auto* zone = Zone<PushZone>({0, 0, 0}, {20, 4, 20});
    // A quarter turn about y takes the forward axis from +z to +x, so push and heading can be told
    // from the body's own starting direction.
    zone->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // forward +x
    engine::Rigidbody* body = Car(nullptr, {0, 0, 0}, 0.0f);
    body->SetMass(100.0f);  // 10000 x 1/60 N on 100 kg: 1.7 m/s², it stays inside
    world.RunFor(0.5);
    // 1.67 m/s² for half a second gives about 0.83 m/s, so 0.5 is passed with room to spare.
    EXPECT_GT(body->Velocity().x, 0.5f);
    // 90 degrees per second: half-way to the zone's heading after half a second.
    float turned = glm::degrees(std::acos(std::clamp(body->GetTransform().Forward().z, -1.0f, 1.0f)));
    // 90 degrees per second is 1.5 degrees a step, so the tolerance of 3 allows for two steps more
    // or less.
    EXPECT_NEAR(turned, 45.0f, 3.0f);
}

TEST_F(TrackTest, PusherArmFlingsWhatItHitsUpAndSideways) {
    engine::GameObject* arm = scene.CreateObject("Arm");
    auto* armBody = arm->AddComponent<engine::Rigidbody>();
    // Kinematic, so the ball cannot knock the arm away: all the change of motion is seen on the
    // ball.
    armBody->SetKinematic(true);
    arm->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1, 1, 1));
    auto* pusher = arm->AddComponent<CollisionPusher>();
    pusher->rb = armBody;
    pusher->force = 5.0f;
    // Held still, so that what the ball gains comes from the push and not from a sweeping arm.
    pusher->rotationSpeed = 0.0f;
    // Hit from the +x side: pushed toward +x and up.
    glm::vec3 d = pusher->PushDirection(glm::vec3(-1, 0, 0));
    EXPECT_GT(d.x, 0.5f);
    EXPECT_GT(d.y, 0.3f);
    EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f);
    engine::GameObject* ball = scene.CreateObject("Ball");
    ball->GetTransform().SetPosition(glm::vec3(3, 0, 0));
    auto* ballBody = ball->AddComponent<engine::Rigidbody>();
    ballBody->SetUseGravity(false);
    ball->AddComponent<engine::SphereCollider>();
    // The ball has at most 2.5 m to go to the arm's face at x = 0.5. At 5 m/s that takes no more
    // than 0.5 s, within the 0.6 s run.
    ballBody->SetVelocity(glm::vec3(-5, 0, 0));
    world.RunFor(0.6);
    // The ball came in along -x, so a positive speed means it was turned round, and the upward
    // speed can only come from the push.
    EXPECT_GT(ballBody->Velocity().x, 0.0f);
    EXPECT_GT(ballBody->Velocity().y, 1.0f);
}

TEST_F(TrackTest, PusherArmTurnsAboutItsAxisAtItsRate) {
    engine::GameObject* arm = scene.CreateObject("Arm");
    auto* armBody = arm->AddComponent<engine::Rigidbody>();
    armBody->SetKinematic(true);
    arm->AddComponent<engine::BoxCollider>();
    auto* pusher = arm->AddComponent<CollisionPusher>();
    pusher->rb = armBody;
    pusher->axis = glm::vec3(0, 1, 0);
    // The arm is its own reference for the axis, so it spins about its own up direction.
    pusher->axisTransform = arm;
    world.RunFor(1.0);  // 90 degrees per second about up
    // A quarter turn carries forward from +z to +x. Close to 1 the value changes slowly with the
    // angle: 0.97 would still be about 14 degrees off.
    EXPECT_NEAR(arm->GetTransform().Forward().x, 1.0f, 0.03f);
}

// The helper casts for a surface, sets the object on it and tilts it to match. The first half has
// a slope to find, the second only empty space.
TEST_F(TrackTest, PlacingHelperStandsObjectsOnTheSurfaceAndReportsEmptySpace) {
    engine::GameObject* slope = scene.CreateObject("Slope");
    // Tilted, because on level ground an object that was never turned would pass as well.
    slope->GetTransform().SetRotation(glm::angleAxis(glm::radians(-20.0f), glm::vec3(1, 0, 0)));
    slope->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(20, 0.2f, 20));
    engine::GameObject* sign = scene.CreateObject("Sign");
    sign->GetTransform().SetPosition(glm::vec3(0, 5, 0));
    sign->AddComponent<engine::BoxCollider>();  // its own collider must not stop the cast
    auto* helper = sign->AddComponent<PlacingHelper>();
    world.RunFrames(1);
    ASSERT_TRUE(helper->Place());
    glm::vec3 normal = slope->GetTransform().Up();
    EXPECT_NEAR(glm::dot(sign->GetTransform().Up(), normal), 1.0f, 1e-4f);
    // Forward has to lie in the surface, which is a separate demand from up being its normal.
    EXPECT_NEAR(glm::dot(sign->GetTransform().Forward(), normal), 0.0f, 1e-4f);
    // The slab is centred on the origin, so this product is the sign's height above the slab's
    // middle, measured along the normal: 0.2 in all.
    EXPECT_NEAR(glm::dot(sign->GetTransform().Position(), normal), 0.1f + 0.1f, 1e-3f);  // half the slab + displace

    engine::LogCapture log;
    engine::GameObject* lost = scene.CreateObject("Lost");
    // The slab reaches about 10 m from the origin, so at x = 100 there is nothing below.
    lost->GetTransform().SetPosition(glm::vec3(100, 5, 0));
    EXPECT_FALSE(lost->AddComponent<PlacingHelper>()->Place());
    EXPECT_TRUE(log.Contains("No hits found: Lost"));
    // After a miss the object is expected at 8.1, above its starting height of 5: the raised
    // position is what remains when no surface is found.
    EXPECT_NEAR(lost->GetTransform().Position().y, 5.0f + 3.0f + 0.1f, 1e-5f);
}

TEST_F(TrackTest, ArrayPlacerLaysOutCopiesAndCountZeroMakesNone) {
    auto* placer = scene.CreateObject("Placer")->AddComponent<ArrayPlacer>();
    engine::GameObject* start = scene.CreateObject("Start");
    start->GetTransform().SetPosition(glm::vec3(1, 0, 0));
    // Turned, so that copies set out along the world's axes instead of the start's own would be
    // noticed.
    start->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    placer->startTransform = start;
    // Makes a single copy below the parent it is given; the placer calls it once for each copy and
    // does the positioning.
    placer->blueprint = [&](engine::GameObject& parent) { return scene.CreateObject("Cone", &parent); };
    placer->count = 0;
    // Zero is a valid count and gives an empty list, not one copy at the start.
    EXPECT_TRUE(placer->Place().empty());
    placer->count = 3;
    placer->angle = 90.0f;
    auto copies = placer->Place();
    ASSERT_EQ(copies.size(), 3u);
    // Local +z of the start is world +x: one metre further each.
    EXPECT_NEAR(copies[2]->GetTransform().Position().x, 3.0f, 1e-4f);
    // Copies hang below the placer, not below the start object, although the start gives their
    // position and heading.
    EXPECT_EQ(copies[1]->GetTransform().Parent(), &placer->GetTransform());
    // Copy 1: start's 90 degrees plus 90 more: facing -z.
    EXPECT_NEAR(copies[1]->GetTransform().Forward().z, -1.0f, 1e-4f);
}

TEST_F(TrackTest, ModelTrianglesBecomeAGroundThatBodiesRestOn) {
    engine::ModelAsset model;
    model.key = "ramp";
    auto quad = std::make_shared<engine::Mesh>();
    for (glm::vec3 p : {glm::vec3(-5, 0, -5), glm::vec3(-5, 0, 5), glm::vec3(5, 0, 5), glm::vec3(5, 0, -5)})
        quad->vertices.push_back(engine::Vertex{p});
    // Two triangles sharing the diagonal from corner 0 to corner 2. In this order the corners run
    // counter-clockwise seen from above, so both faces point up.
    quad->indices = {0, 1, 2, 0, 2, 3};
    quad->Finish();
    model.meshes.push_back(quad);
    // Nodes refer to each other by index: Root has -1 for no parent and lists node 1, and Floor
    // names node 0 as its parent.
    model.nodes.push_back(engine::ModelNode{"Root", glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1), -1, {1}});
    model.nodes.push_back(engine::ModelNode{"Floor", glm::vec3(0, 2, 0), glm::quat(1, 0, 0, 0), glm::vec3(1), 0, {}});
    model.roots = {0};
    auto mesh = CollisionMeshOf(model);
    ASSERT_TRUE(mesh);
    // Two triangles of three indices each: the collision mesh keeps the model's faces as they are.
    EXPECT_EQ(mesh->indices.size(), 6u);
    EXPECT_FLOAT_EQ(mesh->vertices[0].y, 2.0f);  // the child node's offset is baked in
    scene.CreateObject("Floor")->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
    world.RunFrames(1);
    // Cast down from y = 10 inside the 10 m square. A hit at 2 and not at 0 shows that the physics
    // world uses the baked height as well.
    auto hit = engine::PhysicsScene::WorldOf(scene).Raycast(glm::vec3(1, 10, 1), glm::vec3(0, -1, 0), 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 2.0f, 1e-4f);
    engine::ModelAsset empty;
    engine::LogCapture log;
    // A model without triangles gives no mesh at all, so callers must check the result before
    // handing it to a collider.
    EXPECT_FALSE(CollisionMeshOf(empty));
    EXPECT_TRUE(log.Contains("has no collision triangles"));
}

}  // namespace
}  // namespace baton
