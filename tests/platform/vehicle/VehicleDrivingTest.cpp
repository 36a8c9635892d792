// The car model driven in headless scenes: what a player would notice first.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/LogCapture.h"
#include "tests/support/vehicle/CarTestGround.h"

namespace engine::test {
namespace {

TEST(VehicleDriving, TopSpeedLandsJustUnderTheForwardLimit) {
    VehicleTuning t;
    t.maxSpeedForward = 40.0f;
    CarOnGround ground(0.0f, t);
    ground.Drive(1.0f);
    ground.world.RunFor(50.0);  // about 1.8 km, on the 3 km half of the ground ahead
    float top = ground.car->Speed();
    EXPECT_GE(top, 0.9f * 40.0f);
    EXPECT_LE(top, 1.02f * 40.0f);
    // Straight and flat: the car has not wandered sideways or pitched over.
    EXPECT_LT(std::abs(ground.Position().x), 2.0f);
    EXPECT_GT(ground.car->GetTransform().Up().y, 0.99f);
}

// The centre of mass comes from where the wheels sit on the car: it stays put
// wherever the car is (each move rebuilds the car's shape and drops its contacts).
TEST(VehicleDriving, TheCentreOfMassStaysPutFarFromTheOrigin) {
    CarOnGround ground;
    ground.Drive(1.0f);
    ground.world.RunFor(0.5);
    const glm::vec3 centre = ground.car->GetComponent<Rigidbody>()->CenterOfMass();
    int moved = 0;
    ground.world.RunUntil(
        [&] {
            moved += ground.car->GetComponent<Rigidbody>()->CenterOfMass() != centre;
            return ground.Position().z > 2000.0f;
        },
        120.0);
    EXPECT_GT(ground.Position().z, 2000.0f);
    EXPECT_EQ(moved, 0);
}

TEST(VehicleDriving, FullBrakeFrom30MetresPerSecondStopsLikeARealCar) {
    CarOnGround ground;
    ASSERT_TRUE(ground.AccelerateTo(30.0f));
    float start = ground.Position().z;
    ground.Drive(0.0f, 1.0f);
    ASSERT_TRUE(ground.world.RunUntil([&] { return ground.car->Speed() < 0.05f; }, 20.0));
    float distance = ground.Position().z - start;
    // Road cars need 45-60 m from 108 km/h; less than 35 m would mean more than 1.3 g.
    EXPECT_GT(distance, 35.0f);
    EXPECT_LT(distance, 75.0f);
    ground.world.RunFor(2.0);
    EXPECT_NEAR(ground.car->Speed(), 0.0f, 0.01f);  // held still, no jitter, no creep
}

TEST(VehicleDriving, FullSteerAt15MetresPerSecondDrivesACircle) {
    CarOnGround ground;
    ASSERT_TRUE(ground.AccelerateTo(15.0f));
    // Hold about 15 m/s: the throttle only tops the speed up.
    std::vector<glm::vec3> path;
    for (int i = 0; i < 60 * 20; ++i) {
        ground.Drive(ground.car->Speed() < 15.0f ? 0.5f : 0.0f, 0.0f, 1.0f);
        ground.world.RunFrames(1);
        if (i >= 240 && i % 10 == 0) path.push_back(ground.Position());
    }
    glm::vec3 centre(0.0f);
    for (auto& p : path) centre += p;
    centre /= static_cast<float>(path.size());
    float mean = 0.0f;
    for (auto& p : path) mean += glm::length(glm::vec2(p.x - centre.x, p.z - centre.z));
    mean /= static_cast<float>(path.size());
    float worst = 0.0f;
    for (auto& p : path)
        worst = std::max(worst, std::abs(glm::length(glm::vec2(p.x - centre.x, p.z - centre.z)) - mean));
    // A circle of a plausible turning radius for a car at 15 m/s, steady within 10 %.
    EXPECT_GT(mean, 8.0f);
    EXPECT_LT(mean, 60.0f);
    EXPECT_LT(worst, 0.1f * mean);
    EXPECT_GT(ground.car->GetTransform().Up().y, 0.95f);  // did not roll over
}

TEST(VehicleDriving, BurnoutAtStandstillSpinsOnTheSpot) {
    CarOnGround ground;
    glm::vec3 start = ground.Position();
    float yaw = 0.0f;  // radians turned about up, positive to the right
    for (int i = 0; i < 180; ++i) {
        ground.Drive(1.0f, 1.0f, 1.0f);  // both pedals and full steer, re-applied each step like an input source
        ground.world.RunFrames(1);
        yaw += ground.Body().AngularVelocity().y / 60.0f;
    }
    EXPECT_GT(yaw, glm::radians(90.0f));
    EXPECT_LT(glm::length(ground.Position() - start), 3.0f);
    EXPECT_LT(glm::length(ground.Body().Velocity()) * 3.6f, 10.0f);
}

TEST(VehicleDriving, HandbrakeHoldsTheCarOnATenDegreeSlope) {
    CarOnGround ground(10.0f);
    ground.Drive(0.0f, 0.0f, 0.0f, 1.0f);
    ground.world.RunFor(3.0);
    glm::vec3 before = ground.Position();
    ground.world.RunFor(3.0);
    EXPECT_LT(glm::length(ground.Position() - before), 0.01f);  // no creep downhill
    EXPECT_LT(glm::length(ground.Body().Velocity()), 0.01f);
}

TEST(VehicleDriving, WithoutTheHandbrakeTheCarRollsDownTheSlope) {
    CarOnGround ground(10.0f);
    ground.world.RunFor(3.0);
    EXPECT_LT(ground.car->Speed(), -2.0f);  // rolling backwards, downhill
}

struct DriveCase {
    DriveType type;
    bool driven[4];
};

class VehicleDriveTypes : public ::testing::TestWithParam<DriveCase> {};

TEST_P(VehicleDriveTypes, OnlyTheDrivenWheelsPushTheCar) {
    CarOnGround ground;
    ground.car->SetCarDriveType(GetParam().type);
    ground.car->SaveBurnoutDefaults();
    ground.Drive(1.0f);
    ground.world.RunFor(1.0);
    EXPECT_GT(ground.car->Speed(), 3.0f);
    for (int i = 0; i < 4; ++i) {
        const auto& wheel = ground.car->Wheels()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(wheel.drive, GetParam().driven[i]);
        // A free wheel just rolls along (no longitudinal slip); a driven one works.
        if (GetParam().driven[i])
            EXPECT_GT(wheel.collider->Sim().state.forwardSlip, 0.05f);
        else
            EXPECT_LT(wheel.collider->Sim().state.forwardSlip, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(All, VehicleDriveTypes,
                         ::testing::Values(DriveCase{DriveType::AWD, {true, true, true, true}},
                                           DriveCase{DriveType::FWD, {true, true, false, false}},
                                           DriveCase{DriveType::RWD, {false, false, true, true}}));

TEST(VehicleDriving, RayAndSphereWheelsStandTheCarAtTheSameHeight) {
    CarOnGround rays;
    CarOnGround spheres;
    for (auto& w : spheres.car->Wheels()) w.collider->Sim().setup.sphereCast = true;
    spheres.world.RunFor(1.0);
    rays.world.RunFor(1.0);
    EXPECT_NEAR(rays.Position().y, spheres.Position().y, 2e-3f);
    EXPECT_TRUE(spheres.AccelerateTo(20.0f, 15.0));
}

TEST(VehicleDriving, ReverseIsLimitedToTheReverseTopSpeed) {
    VehicleTuning t;
    t.maxSpeedReverse = 8.0f;
    CarOnGround ground(0.0f, t);
    ground.Drive(-1.0f);
    ground.world.RunFor(20.0);
    EXPECT_LT(ground.car->Speed(), -0.9f * 8.0f);
    EXPECT_GT(ground.car->Speed(), -1.02f * 8.0f);
}

// Same inputs, same run: the headless simulation must replay exactly.
TEST(VehicleDriving, IdenticalRunsEndInTheIdenticalState) {
    auto run = [] {
        CarOnGround ground;
        for (int i = 0; i < 600; ++i) {
            ground.Drive(1.0f, 0.0f, std::sin(i * 0.02f));
            ground.world.RunFrames(1);
        }
        glm::vec3 p = ground.Position();
        glm::vec3 v = ground.Body().Velocity();
        return std::vector<float>{p.x, p.y, p.z, v.x, v.y, v.z};
    };
    EXPECT_EQ(run(), run());
}

TEST(VehicleDriving, NonsenseTuningIsRejectedAndTheCarKeepsDriving) {
    CarOnGround ground;
    LogCapture log;
    VehicleTuning bad = ground.car->Tuning();
    bad.maxDriveForce = std::nanf("");
    EXPECT_FALSE(ground.car->SetTuning(bad));
    bad = ground.car->Tuning();
    bad.driveForceToMaxSlip = 0.0f;  // would divide by zero in the tyre curve
    EXPECT_FALSE(ground.car->SetTuning(bad));
    EXPECT_TRUE(log.Contains("Vehicle tuning rejected: maxDriveForce"));
    EXPECT_TRUE(log.Contains("Vehicle tuning rejected: driveForceToMaxSlip"));
    ground.car->SetThrottleInput(std::nanf(""));  // a broken input is read as no input
    ground.world.RunFrames(10);
    EXPECT_TRUE(ground.AccelerateTo(10.0f, 10.0));
    EXPECT_TRUE(std::isfinite(ground.Position().z));
}

TEST(VehicleDriving, BadWheelSettingsAreRefusedAndTheWheelKeepsItsOwn) {
    CarOnGround ground;
    WheelCollider& wheel = *ground.car->Wheels()[0].collider;
    const WheelSetup before = wheel.Sim().setup;
    LogCapture log;
    const float nan = std::nanf("");
    EXPECT_FALSE(wheel.SetRadius(0.0f));
    EXPECT_FALSE(wheel.SetRadius(-0.3f));
    EXPECT_FALSE(wheel.SetRadius(nan));
    EXPECT_FALSE(wheel.SetMass(0.0f));
    EXPECT_FALSE(wheel.SetSuspensionDistance(-0.1f));
    EXPECT_FALSE(wheel.SetSuspensionDistance(nan));
    for (SuspensionSpring bad : {SuspensionSpring{nan, 4500.0f, 0.5f}, SuspensionSpring{50000.0f, -1.0f, 0.5f},
                                 SuspensionSpring{50000.0f, 4500.0f, 1.5f}})
        EXPECT_FALSE(wheel.SetSuspensionSpring(bad));
    EXPECT_TRUE(log.Contains("Wheel radius rejected on"));
    EXPECT_TRUE(log.Contains("Wheel mass rejected on"));
    EXPECT_TRUE(log.Contains("Wheel suspension distance rejected on"));
    EXPECT_TRUE(log.Contains("Wheel suspension spring rejected on"));
    EXPECT_EQ(wheel.Radius(), before.radius);
    EXPECT_EQ(wheel.Mass(), before.mass);
    EXPECT_EQ(wheel.SuspensionDistance(), before.suspensionDistance);
    EXPECT_EQ(wheel.GetSuspensionSpring().spring, before.spring.spring);
    EXPECT_EQ(wheel.GetSuspensionSpring().damper, before.spring.damper);
    EXPECT_EQ(wheel.GetSuspensionSpring().targetPosition, before.spring.targetPosition);
    EXPECT_TRUE(ground.AccelerateTo(10.0f, 10.0));  // the refused values never reached the simulation
}

}  // namespace
}  // namespace engine::test
