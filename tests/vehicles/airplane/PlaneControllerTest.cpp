// The airplane flown headless: cruise, turns relative to the camera, the vertical guards.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"
#include "vehicles/airplane/PlaneController.h"

namespace baton {
namespace {

class PlaneTest : public ::testing::Test {
protected:
    engine::test::TestWorld world;
    engine::GameObject* camera = world.Scene().CreateObject("Camera");
    engine::GameObject* object = world.Scene().CreateObject("Plane");
    engine::Rigidbody* body = nullptr;
    PlaneController* plane = nullptr;

    void SetUp() override {
        object->GetTransform().SetPosition(glm::vec3(0, 100, 0));
        body = object->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        object->AddComponent<engine::SphereCollider>();
        plane = object->AddComponent<PlaneController>();
        plane->mainCamera = camera;
        // The turn demand of a step becomes the angular velocity, so rates must be large
        // to turn visibly: 3000 gives 0.87 rad/s of pitch or yaw.
        plane->rotationSpeed = 3000.0f;
        plane->rollSpeed = 600.0f;
    }

    // The camera looks along `forward` (it stays put; only its direction matters).
    void Look(const glm::vec3& forward) { camera->GetTransform().LookAt(camera->GetTransform().Position() + forward); }
    glm::vec3 Forward() const { return object->GetTransform().Forward(); }
    glm::vec3 Right() const { return object->GetTransform().Right(); }
};

TEST_F(PlaneTest, CruisesForwardReachingItsSpeedAtItsOwnRate) {
    Look(glm::vec3(0, 0, 1));
    world.RunFor(0.5);
    EXPECT_NEAR(glm::length(body->Velocity()), 5.0f, 0.3f);  // 10 m/s gained per second
    world.RunFor(1.0);
    EXPECT_NEAR(body->Velocity().z, 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(plane->Speed(), 0.0f);  // the gauges always read a standing plane
}

TEST_F(PlaneTest, PositiveSteerTurnsRightAndBanksTheRightWingDown) {
    Look(glm::vec3(0, 0, 1));
    plane->SetSteerInput(1.0f);
    world.RunFor(1.0);
    EXPECT_GT(Forward().x, 0.05f);
    EXPECT_LT(Right().y, -0.02f);
    plane->SetSteerInput(0.0f);
    world.RunFor(3.0);
    EXPECT_NEAR(Right().y, 0.0f, 0.02f);  // the wings level again
}

TEST_F(PlaneTest, PositiveThrottleLowersTheNoseButNeverPastVertical) {
    Look(glm::vec3(0, 0, 1));
    plane->SetThrottleInput(1.0f);
    world.RunFor(1.0);
    EXPECT_LT(Forward().y, -0.1f);
    // Pointing nearly straight down, the forward control pitches no further.
    object->GetTransform().SetRotation(glm::angleAxis(glm::radians(85.0f), glm::vec3(1, 0, 0)));
    body->SetRotation(object->GetTransform().Rotation());
    float before = Forward().y;
    world.RunFor(0.5);
    EXPECT_LT(before, -0.9f);
    EXPECT_NEAR(Forward().y, before, 1e-3f);
}

TEST_F(PlaneTest, CameraLookingStraightDownGivesNoBankCorrection) {
    Look(glm::vec3(0, -1, 0.01f));
    object->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    body->SetRotation(object->GetTransform().Rotation());
    float bank = Right().y;
    world.RunFor(1.0);
    EXPECT_NEAR(Right().y, bank, 1e-3f);  // still banked: nothing levels it
    plane->SetSteerInput(1.0f);
    glm::vec3 heading = Forward();
    world.RunFor(0.5);
    EXPECT_GT(glm::length(Forward() - heading), 0.05f);  // steering still works
}

TEST_F(PlaneTest, DeactivatedPlaneKeepsItsVelocityAndIsNotSteered) {
    Look(glm::vec3(0, 0, 1));
    body->SetVelocity(glm::vec3(3, 0, 0));
    plane->SetDeactivated(true);
    plane->SetSteerInput(1.0f);
    world.RunFor(1.0);
    EXPECT_NEAR(body->Velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(Forward().z, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace baton
