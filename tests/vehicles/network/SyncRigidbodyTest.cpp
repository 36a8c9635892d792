// Remote copies following their owner's stream: the correction steps, convergence, and what
// a poor connection (late, reordered or missing messages) may and may not do to a copy.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/BoxCarBuilder.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TestWorld.h"
#include "tests/vehicles/network/TestRaceSession.h"
#include "vehicles/network/MultiplayerCarController.h"
#include "vehicles/network/SyncRigidbody.h"
#include "vehicles/network/VehicleMarker.h"

namespace baton {
namespace {

constexpr float kEps = 1e-3f;

// Another player's car on this client, standing on a flat ground at the origin; `wallAt`
// (when set) puts a wall across the way, `wallAt` metres ahead.
MultiplayerCarController& RemoteCar(engine::test::TestWorld& world, std::optional<float> wallAt = {}) {
    engine::Scene& scene = world.Scene();
    engine::BuildFlatGround(scene, "Ground", 200.0f, 400.0f);
    if (wallAt) {
        engine::GameObject* w = scene.CreateObject("Wall");
        w->GetTransform().SetPosition(glm::vec3(0, 1.5f, *wallAt));
        w->AddComponent<engine::BoxCollider>()->SetSize({20, 3, 0.5f});
    }
    engine::VehicleController& car = engine::BuildBoxCar(scene, "Copy", glm::vec3(0, 0.9f, 0));
    car.GetGameObject().AddComponent<VehicleMarker>();
    auto* copy = car.GetGameObject().AddComponent<MultiplayerCarController>();
    copy->Bind(false, "them");
    world.RunFor(1.0);  // settle on the springs
    return *copy;
}

VehicleState At(glm::vec3 position, glm::vec3 velocity = glm::vec3(0.0f)) {
    VehicleState s;
    s.position = position;
    s.velocity = velocity;
    return s;
}

glm::vec3 PositionOf(MultiplayerCarController& car) { return car.Vehicle()->CachedRigidbody()->Position(); }

class SyncRigidbodyTest : public ::testing::Test {
protected:
    engine::test::TestWorld world;
    engine::Scene& scene = world.Scene();
    test::TestRaceSession session;

    // A body floating at the origin, untouched by gravity, so only the corrections move it.
    engine::Rigidbody& FreeBody() {
        engine::GameObject* o = scene.CreateObject("Body");
        auto* body = o->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        scene.CreateObject("Hull", o)->AddComponent<engine::BoxCollider>();
        world.RunFrames(1);
        return *body;
    }

    MultiplayerCarController& RemoteCar() { return baton::RemoteCar(world); }
};

TEST_F(SyncRigidbodyTest, CorrectionStepGrowsWithTheDistanceAndJumpsFromEightMetres) {
    struct Case {
        float distance;
        float share;  // of the way covered by one message
    };
    // 3 m: squared 9 < 16, slow; 5 m: 25, fast; 8 m: 64, jump; 12 m: jump.
    for (Case c : {Case{3.0f, 0.025f}, Case{5.0f, 0.08f}, Case{8.0f, 1.0f}, Case{12.0f, 1.0f}}) {
        engine::Rigidbody& body = FreeBody();
        SyncRigidbody sync;
        const glm::quat turned = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));
        sync.Sync(body, glm::vec3(c.distance, 0, 0), turned, glm::vec3(0.0f), glm::vec3(0.0f));
        world.RunFrames(1);
        EXPECT_NEAR(body.Position().x, c.distance * c.share, kEps) << c.distance << " m";
        if (c.share == 1.0f) {
            EXPECT_NEAR(std::abs(glm::dot(body.Rotation(), turned)), 1.0f, kEps);
        }
        scene.DestroyImmediate(&body.GetGameObject());
    }
}

TEST_F(SyncRigidbodyTest, TheBodyTakesTheOwnersVelocitiesAfterEveryCorrection) {
    engine::Rigidbody& body = FreeBody();
    SyncRigidbody sync;
    sync.Sync(body, glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0), glm::vec3(4, 0, 0), glm::vec3(0, 2, 0));
    EXPECT_EQ(body.Velocity(), glm::vec3(4, 0, 0));
    EXPECT_EQ(body.AngularVelocity(), glm::vec3(0, 2, 0));
}

TEST_F(SyncRigidbodyTest, RepeatedStatesOfOnePoseConvergeOnIt) {
    engine::Rigidbody& body = FreeBody();
    SyncRigidbody sync;
    const glm::vec3 target(6.0f, 0.0f, 0.0f);  // 36 m²: fast at first, slow from 4 m on
    float last = glm::distance(body.Position(), target);
    for (int i = 0; i < 200; ++i) {
        sync.Sync(body, target, glm::quat(1, 0, 0, 0), glm::vec3(0.0f), glm::vec3(0.0f));
        world.RunFrames(1);
        const float now = glm::distance(body.Position(), target);
        ASSERT_LT(now, last) << "message " << i;
        last = now;
    }
    EXPECT_LT(last, 0.05f);
}

TEST(SyncRigidbodyPredictTest, AdvancesByTheVelocitiesOverTheLagBoundedToOneSecond) {
    VehicleState s;
    s.position = {0, 1, 0};
    s.velocity = {10, 0, 0};
    s.angularVelocity = {0, glm::half_pi<float>(), 0};  // a quarter turn per second about world up
    const auto quarter = SyncRigidbody::Predict(s, 0.5f);
    EXPECT_NEAR(quarter.position.x, 5.0f, kEps);
    const glm::vec3 forward = quarter.rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, std::sin(glm::quarter_pi<float>()), kEps);  // turned by 45 degrees
    const auto late = SyncRigidbody::Predict(s, 30.0f);                // a message half a minute old
    EXPECT_NEAR(late.position.x, 10.0f, kEps);
    EXPECT_EQ(SyncRigidbody::LagSeconds(1000, 1080), 0.08f);
    EXPECT_EQ(SyncRigidbody::LagSeconds(1000, 0), 0.0f) << "no clock yet: no prediction";
}

TEST_F(SyncRigidbodyTest, ALateOrReorderedStateNeverMovesTheCopyBack) {
    MultiplayerCarController& copy = RemoteCar();
    IVehicle& vehicle = *copy.Vehicle();
    VehicleState ahead = At({0, 0.9f, 20});
    copy.ReadStream(ahead.ToValues(), 2000, 2000);
    world.RunFrames(1);
    ASSERT_NEAR(PositionOf(copy).z, 20.0f, 0.1f);  // 20 m away: jumped

    VehicleState behind = At({0, 0.9f, 12});  // 8 m back: would be a jump as well
    behind.throttle = 1.0f;
    for (int64_t sent : {1900, 2000}) {  // older, then a duplicate of the last one
        copy.ReadStream(behind.ToValues(), sent, 2100);
        world.RunFrames(1);
        EXPECT_NEAR(PositionOf(copy).z, 20.0f, 0.1f) << "sent at " << sent;
        EXPECT_EQ(vehicle.ThrottleInput(), 0.0f) << "its inputs are as old as its pose";
    }
    EXPECT_EQ(copy.Sync().LastAppliedServerTimeMs(), 2000);

    copy.ReadStream(behind.ToValues(), 2100, 2100);  // a genuinely newer state may go back
    world.RunFrames(1);
    EXPECT_NEAR(PositionOf(copy).z, 12.0f, 0.1f);
    EXPECT_EQ(vehicle.ThrottleInput(), 1.0f);
}

TEST_F(SyncRigidbodyTest, ACopyWhoseStreamStopsDrivesOnForASecondThenHolds) {
    MultiplayerCarController& copy = RemoteCar();
    engine::Rigidbody& body = *copy.Vehicle()->CachedRigidbody();
    // The owner cruises along +z at 10 m/s; ten messages a second for two seconds.
    for (int i = 0; i <= 20; ++i) {
        const float t = i * 0.1f;
        VehicleState s = At({0, 0.9f, 10.0f * t}, {0, 0, 10});
        s.throttle = 0.3f;
        copy.ReadStream(s.ToValues(), 1000 + i * 100, 1000 + i * 100);
        world.RunFor(0.1);
    }
    const float lastReported = 20.0f;
    const float atSilence = PositionOf(copy).z;
    EXPECT_NEAR(atSilence, lastReported + 1.0f, 1.0f);  // a step of driving past the last report

    world.RunFor(0.5);  // silent, but within the bound: it keeps driving
    EXPECT_GT(PositionOf(copy).z, atSilence + 3.0f);
    EXPECT_FALSE(copy.Sync().IsHeld());
    EXPECT_FALSE(body.IsKinematic());

    world.RunFor(0.6);  // past the bound: held where it got to
    EXPECT_TRUE(copy.Sync().IsHeld());
    EXPECT_TRUE(body.IsKinematic());
    const glm::vec3 heldAt = PositionOf(copy);
    EXPECT_LT(heldAt.z, lastReported + 1.0f + 10.0f * SyncRigidbody::kMaxExtrapolation + 1.0f);
    EXPECT_EQ(copy.Vehicle()->ThrottleInput(), 0.0f);
    world.RunFor(2.0);
    EXPECT_LT(glm::distance(PositionOf(copy), heldAt), 1e-3f);

    copy.ReadStream(At(heldAt + glm::vec3(0, 0, 1), {0, 0, 10}).ToValues(), 9000, 9000);  // news again
    EXPECT_FALSE(copy.Sync().IsHeld());
    EXPECT_FALSE(body.IsKinematic());
    world.RunFor(0.2);
    EXPECT_GT(PositionOf(copy).z, heldAt.z + 1.0f);
}

TEST(SyncRigidbodyWallTest, ABigCorrectionJumpsOnlyWhenNothingIsInTheWayOrTheOwnerJumped) {
    struct Case {
        const char* what;
        bool wall;
        bool ownerJumped;  // his previous report stood by the copy, a tenth of a second earlier
        bool through;      // the copy ends up at the report, beyond where the wall stands
    };
    const Case cases[] = {
        {"a clear way", false, false, true},
        {"a wall between copy and report", true, false, false},
        {"the owner put back on the far side", true, true, true},
    };
    for (const Case& c : cases) {
        engine::test::TestWorld world;
        test::TestRaceSession session;
        MultiplayerCarController& copy = c.wall ? RemoteCar(world, 6.0f) : RemoteCar(world);
        if (c.ownerJumped) copy.ReadStream(At({0, 0.9f, 0}).ToValues(), 900, 900);
        // The owner reports his car 15 m ahead (beyond the wall), standing.
        copy.ReadStream(At({0, 0.9f, 15}).ToValues(), 1000, 1000);
        world.RunFor(1.0);
        const float z = PositionOf(copy).z;
        if (c.through) {
            EXPECT_NEAR(z, 15.0f, 0.2f) << c.what;
        } else {
            EXPECT_LT(z, 6.0f - 0.25f) << c.what << ": pulled toward the report, stopped by the wall";
            EXPECT_GT(z, 0.5f) << c.what << ": it did move toward the report";
        }
    }
}

}  // namespace
}  // namespace baton
