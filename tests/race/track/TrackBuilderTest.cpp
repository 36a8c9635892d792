// The builder on a small hand-made loop: what a designer writes turns into the
// scene objects and settings the race uses, walls stop cars, kerbs rise, and a
// description without a road builds nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/LogCapture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "race/track/RoadBuilder.h"
#include "race/track/TrackBuilder.h"
#include "tests/support/TestWorld.h"
#include "vehicles/track/CollisionPusher.h"
#include "vehicles/track/DragZone.h"
#include "vehicles/track/FinishTrigger.h"
#include "vehicles/track/FlagTrigger.h"
#include "vehicles/track/PushZone.h"

namespace baton {
namespace {

using nlohmann::json;

// A loop driven clockwise from (0, 1, 0) north along +z, straight from z = 100 to 200
// (its neighbouring control points are in line), with a wall and kerbs on the right
// of that straight.
TrackDescription Loop() {
    json spawns = json::array();
    // The division is on integers, so places come in pairs: 0 and 1 at 140 m, 2 and 3 at 134 m,
    // down to 6 and 7 at 122 m. Even places stand 3 m left of the line and odd ones 3 m right.
    for (int i = 0; i < kTrackSpawnPoints; ++i)
        spawns.push_back({{"at", 140 - 6 * (i / 2)}, {"offset", i % 2 ? 3 : -3}});
    // The tests below repeat many of these numbers, such as the lane width, the road height of 1
    // and the arm's speed, so a change here usually needs one there.
    json j = {{"name", "Builder Loop"},
              {"closed", true},
              {"centreLine",
               {{{"position", {0, 1, 0}}, {"width", 12}},
                {{"position", {0, 1, 100}}, {"width", 12}},
                {{"position", {0, 1, 200}}, {"width", 12}},
                {{"position", {0, 1, 300}}, {"width", 12}},
                {{"position", {100, 1, 380}}, {"width", 12}},
                {{"position", {200, 1, 300}}, {"width", 12}},
                {{"position", {200, 1, 0}}, {"width", 12}},
                {{"position", {100, 1, -80}}, {"width", 12}}}},
              {"spawnPoints", spawns},
              {"start", {{"at", 150}, {"spawn", {{"at", 155}}}}},
              {"finish", {{"at", 500}, {"spawn", {{"at", 510}, {"height", 30}, {"turn", 180}}}}},
              {"checkpoints", {{{"at", 250}}, {{"at", 700}}}},
              {"pushZones", {{{"at", 120}, {"size", {8, 3, 20}}, {"force", 250000}, {"applyRotation", false}}}},
              {"dragZones", {{{"at", 160}, {"drag", 0.02}, {"angDrag", 0.5}}}},
              {"flags", {{{"at", 300}, {"offset", 2}}}},
              {"pushers", {{{"at", 400}, {"offset", 12}, {"armLength", 5}, {"rotationSpeed", 45}, {"force", 4}}}},
              {"kerbs", {{{"from", 100}, {"to", 200}, {"side", "Right"}}}},
              {"barriers", {{{"from", 100}, {"to", 200}, {"side", "Right"}, {"height", 1.2}, {"offset", 2}}}},
              {"terrain", {{"color", {0.3, 0.5, 0.2}}, {"size", 400}}},
              {"sky", {{"top", {0.1, 0.2, 0.9}}, {"horizon", {0.7, 0.8, 0.9}}}},
              {"scatter", {{{"kind", "Tree"}, {"count", 20}, {"color", {0.1, 0.5, 0.1}}}}}};
    // The result is dereferenced without a check, so the JSON above must remain a description the
    // parser accepts.
    return *ParseTrackDescription(j.dump(), "Loop.json");
}

class TrackBuilderTest : public ::testing::Test {
protected:
    // Builds the loop afresh for each test and runs one frame, so the scene has been stepped once
    // before a test casts rays or reads components.
    void SetUp() override {
        track = BuildTrack(world.Scene(), description);
        world.RunFrames(1);
    }
    engine::PhysicsWorld& Physics() { return engine::PhysicsScene::WorldOf(world.Scene()); }

    engine::test::TestWorld world;
    TrackDescription description = Loop();
    BuiltTrack track;
};

TEST_F(TrackBuilderTest, TheDesignersSettingsReachTheTrackComponents) {
    ASSERT_TRUE(track.Valid());
    EXPECT_EQ(track.root->Name(), "Loop");
    ASSERT_EQ(track.spawnPoints.size(), 8u);
    // 140 m along the line; its first stretch bends a little, so the point lies a little short of z = 140.
    EXPECT_NEAR(track.spawnPoints[0]->GetTransform().Position().z, 139.0f, 1.0f);
    // Place 1 is the first with a positive offset; place 0 lies on the other side.
    EXPECT_NEAR(track.spawnPoints[1]->GetTransform().Position().x, 3.0f, 0.1f)
        << "offset is to the right (+x heading north)";
    EXPECT_NEAR(track.spawnPoints[0]->GetTransform().Position().y, 1.8f, 0.01f) << "0.8 m above the road";
    const engine::Transform& finishSpawn = track.finishTrigger->spawnTransform->GetTransform();
    // The road lies at y = 1, so subtracting 1 leaves the height of 30 that the description asks
    // for.
    EXPECT_NEAR(finishSpawn.Position().y - 1.0f, 30.0f, 0.01f);
    // A half turn makes the two directions opposite, with a dot product of -1; -0.99 allows about
    // 8 degrees.
    EXPECT_LT(glm::dot(finishSpawn.Forward(), track.finishTrigger->GetTransform().Forward()), -0.99f) << "turned back";
    ASSERT_EQ(track.checkpoints.size(), 2u);
    ASSERT_EQ(track.pushZones.size(), 1u);
    EXPECT_FLOAT_EQ(track.pushZones[0]->force, 250000.0f);
    EXPECT_FALSE(track.pushZones[0]->applyRotation);
    auto* pushBox = track.pushZones[0]->GetGameObject().GetComponent<engine::BoxCollider>();
    EXPECT_TRUE(pushBox->IsTrigger());
    // The third number of the zone's size ends up as the box's z.
    EXPECT_FLOAT_EQ(pushBox->Size().z, 20.0f);
    ASSERT_EQ(track.dragZones.size(), 1u);
    EXPECT_FLOAT_EQ(track.dragZones[0]->drag, 0.02f);
    EXPECT_FLOAT_EQ(track.dragZones[0]->angDrag, 0.5f);
    ASSERT_EQ(track.flags.size(), 1u);
    // Before anyone has collected the flag, only the "not collected" object may show.
    EXPECT_TRUE(track.flags[0]->notCollectedGo->ActiveSelf());
    EXPECT_FALSE(track.flags[0]->collectedGo->ActiveSelf());
    ASSERT_EQ(track.pushers.size(), 1u);
    CollisionPusher& pusher = *track.pushers[0];
    ASSERT_TRUE(pusher.rb);
    // A kinematic body is moved by code and not by the forces of a collision, so a car that hits
    // the arm cannot push it away.
    EXPECT_TRUE(pusher.rb->IsKinematic());
    EXPECT_EQ(pusher.axis, glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(pusher.rotationSpeed, 45.0f);
    EXPECT_FLOAT_EQ(pusher.force, 4.0f);
    EXPECT_NE(track.exitController, nullptr);
    EXPECT_TRUE(track.closedLoop);
    // The sampled line does not repeat its first point, so the sum over neighbours leaves out the
    // closing stretch. The distance from front to back adds it, and the total must match the
    // stored length to within 1 m.
    EXPECT_NEAR(
        track.length,
        glm::distance(track.centreLine.front(), track.centreLine.back()) +
            [&] {
                float sum = 0.0f;
                for (std::size_t i = 1; i < track.centreLine.size(); ++i)
                    sum += glm::distance(track.centreLine[i], track.centreLine[i - 1]);
                return sum;
            }(),
        1.0f);
    engine::Camera* camera = world.Scene().CreateObject("Camera")->AddComponent<engine::Camera>();
    // The camera is made after the track, so its sky colours come from this call and not from the
    // build.
    ApplyTrackSky(track, *camera);
    EXPECT_EQ(camera->skyTop, glm::vec3(0.1f, 0.2f, 0.9f));
}

TEST_F(TrackBuilderTest, TheRotatingArmSweepsAboutItsPost) {
    engine::Rigidbody& arm = *track.pushers[0]->rb;
    // Follows a point 5 m out on the arm, which is the arm's length in the description. A point on
    // the axis would not move and would give no direction to compare.
    glm::vec3 before = arm.GetTransform().TransformPoint({5, 0, 0});
    world.RunFor(2.0);  // 45 degrees per second: a quarter turn
    glm::vec3 after = arm.GetTransform().TransformPoint({5, 0, 0});
    glm::vec3 pivot = track.pushers[0]->axisTransform->GetTransform().Position();
    // Only x and z count, because the arm turns about the vertical axis. Taking away the pivot
    // leaves the arm's direction.
    glm::vec2 a(before.x - pivot.x, before.z - pivot.z), b(after.x - pivot.x, after.z - pivot.z);
    // The arc cosine has no sign, so this checks how far the arm turned and not which way. The 3
    // degrees of tolerance absorb the time steps.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(glm::normalize(a), glm::normalize(b)))), 90.0f, 3.0f);
}

TEST_F(TrackBuilderTest, AKerbRisesOutwardOnlyWhereTheDesignerPutIt) {
    // The ray goes from y = 10 down to y = -10. A miss, or a hit on anything but the road, is
    // reported with its coordinates; a miss then returns 0 so the test can go on.
    auto heightAt = [&](float x, float z) {
        auto hit = Physics().Raycast({x, 10, z}, {0, -1, 0}, 20.0f);
        EXPECT_TRUE(hit && hit->collider == track.roadCollider) << x << ", " << z;
        return hit ? hit->point.y : 0.0f;
    };
    // The road is 12 m wide, so its lane ends at x = 6 and this probe lies just inside. z = 150 is
    // halfway along the stretch from 100 to 200 that has the kerb.
    float lane = heightAt(5.9f, 150.0f);
    // Five centimetres inside the kerb's outer edge, where it has almost reached its full height.
    float kerb = heightAt(6.0f + RoadBuilder::kKerbWidth - 0.05f, 150.0f);
    float leftKerbStrip = heightAt(-6.0f - RoadBuilder::kKerbWidth + 0.05f, 150.0f);
    EXPECT_NEAR(kerb - lane, RoadBuilder::kKerbHeight, 0.01f);
    // The strip beside the lane is part of the road on this side too, but it stays level with the
    // lane.
    EXPECT_NEAR(leftKerbStrip, lane, 0.01f) << "no kerb on the left";
}

TEST_F(TrackBuilderTest, ABarrierStopsACarThatSlidesAtIt) {
    // A car-sized box sliding sideways at 20 m/s onto the wall on the right of the first straight.
    engine::GameObject* car = world.Scene().CreateObject("Car");
    // The box is 1 m high, so its underside starts half a metre above the road and it drops onto
    // the surface as it slides.
    car->GetTransform().SetPosition({0.0f, 2.0f, 150.0f});
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->SetMass(1200.0f);
    car->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.0f, 4.2f});
    body->SetVelocity({20.0f, 0.0f, 0.0f});
    // Without a wall, 2 s at 20 m/s could carry the box up to 40 m, far past the barrier at x = 8.
    world.RunFor(2.0);
    float wall = 6.0f + 2.0f;  // lane half width + the barrier's offset
    EXPECT_LT(car->GetTransform().Position().x, wall) << "the car went through the barrier";
    // The height check catches a box that was stopped but fell through the road, which lies at y =
    // 1.
    EXPECT_GT(car->GetTransform().Position().y, 0.5f) << "and stayed on the road";
}

TEST(TrackBuilder, ADescriptionWithoutARoadBuildsNothingAndSaysSo) {
    engine::test::TestWorld world;
    // Only the id is set, so the centre line has no points to make a road from.
    TrackDescription broken;
    broken.mapId = "Broken";
    // The capture must exist before the build, or the message would be missed.
    engine::LogCapture log;
    BuiltTrack built = BuildTrack(world.Scene(), broken);
    EXPECT_FALSE(built.Valid());
    EXPECT_EQ(built.root, nullptr);
    EXPECT_TRUE(log.Contains("Track Broken: the centre line does not make a road; nothing built"));
    // The scene must stay empty: a refused description leaves no half-built objects behind.
    EXPECT_EQ(world.Scene().ObjectCount(), 0u);
}

}  // namespace
}  // namespace baton
