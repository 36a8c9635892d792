// The engine sound model's rpm and gear read-outs.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleCamera.h"
#include "tests/support/vehicle/CarTestGround.h"

namespace engine::test {
namespace {

// Wheel spin (rad/s) that gives a wheel rpm of `rpm`.
float SpinFor(float rpm) { return rpm * 6.0f / 57.29578f; }

// With idle 800, gear up 6000, gear down 3500, 5 gears, ratio 5, top 7000.
TEST(VehicleAudio, GearAndTargetRpmFollowTheWheelRpm) {
    struct Case {
        float wheelRpm;
        int gear;
        float rpm;
    };
    for (const Case& c : {
             Case{0.5f, 0, 802.5f},       // below 1 wheel rpm: neutral, |r| + idle
             Case{-100.0f, -1, 1300.0f},  // backwards: reverse
             Case{1000.0f, 1, 5800.0f},   // r = 5000 < 5200: first gear
             Case{1100.0f, 2, 3800.0f},   // x = 300 above first gear: second, 3500 + 300
             Case{2000.0f, 3, 5800.0f},   // x = 4800, k = 1.92: third, 3500 + (4800 - 2500)
             Case{3100.0f, 5, 6300.0f},   // k = 4.12 is past the fifth: 3500 + 10300 - 2500 x 3
             Case{3500.0f, 5, 7000.0f},   // further still: capped at the top rpm
         }) {
        VehicleAudio audio;
        audio.wheelsToEngineRatio = 5.0f;
        audio.wheelRpmChangeRateLimit = 1.0e9f;  // no limit: reach the wheel rpm at once
        for (int i = 0; i < 600; ++i) audio.AdvanceFrom(SpinFor(c.wheelRpm), 0.0f, 1.0f / 60.0f);
        SCOPED_TRACE(c.wheelRpm);
        EXPECT_EQ(audio.CurGear(), c.gear);
        EXPECT_NEAR(audio.CurRpm(), c.rpm, 1.0f);
    }
}

TEST(VehicleAudio, WheelRpmRisesNoFasterThanItsLimitAndThrottleAddsItsBoost) {
    VehicleAudio audio;
    audio.wheelRpmChangeRateLimit = 600.0f;
    audio.AdvanceFrom(SpinFor(1000.0f), 1.0f, 0.5f);
    EXPECT_NEAR(audio.WheelRpm(), 300.0f, 0.5f);
    for (int i = 0; i < 600; ++i) audio.AdvanceFrom(SpinFor(0.0f), 1.0f, 1.0f / 60.0f);
    EXPECT_NEAR(audio.CurRpm(), audio.idleRpm + audio.throttleRpmBoost, 5.0f);
    EXPECT_EQ(audio.CurGear(), 0);
}

TEST(VehicleAudio, CarReadsRpmFromItsSoundModelWhileDriving) {
    CarOnGround ground;
    GameObject* sound = ground.world.Scene().CreateObject("Engine", &ground.car->GetGameObject());
    auto* audio = sound->AddComponent<VehicleAudio>();
    EXPECT_FLOAT_EQ(ground.car->MaxRpm(), 7000.0f);
    ASSERT_TRUE(ground.AccelerateTo(20.0f));
    ground.world.RunFrames(30);
    EXPECT_GT(ground.car->CurGear(), 1);
    EXPECT_GT(ground.car->CurRpm(), audio->idleRpm);
    // Nothing drives: the sound stops and the read-outs hold.
    for (auto& w : ground.car->Wheels()) w.drive = w.defaultDrive = false;
    float rpm = ground.car->CurRpm();
    ground.Drive(0.0f);
    ground.world.RunFrames(30);
    EXPECT_FALSE(audio->IsPlaying());
    EXPECT_FLOAT_EQ(ground.car->CurRpm(), rpm);
}

TEST(VehicleCamera, SmoothFollowSettlesBehindAndAboveAndAttachSitsOnTheTarget) {
    CarOnGround ground;
    GameObject* cameraObject = ground.world.Scene().CreateObject("Camera");
    auto* camera = cameraObject->AddComponent<VehicleCamera>();
    camera->SetTarget(&ground.car->GetGameObject());
    camera->distance = 6.0f;
    camera->height = 2.0f;
    ASSERT_TRUE(ground.AccelerateTo(10.0f));
    ground.Drive(0.3f);
    ground.world.RunFor(3.0);
    glm::vec3 car = ground.Position();
    glm::vec3 cam = cameraObject->GetTransform().Position();
    EXPECT_NEAR(glm::length(glm::vec2(car.x - cam.x, car.z - cam.z)), 6.0f, 0.2f);
    EXPECT_NEAR(cam.y - car.y, 2.0f, 0.1f);
    EXPECT_LT(cam.z, car.z);                                    // behind the car
    EXPECT_LT(cameraObject->GetTransform().Forward().y, 0.0f);  // looking down at it
    camera->mode = VehicleCamera::Mode::AttachTo;
    ground.world.RunFrames(1);
    EXPECT_LT(glm::length(cameraObject->GetTransform().Position() - ground.Position()), 1e-3f);
}

}  // namespace
}  // namespace engine::test
