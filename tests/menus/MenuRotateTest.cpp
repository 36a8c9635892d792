// Drag-to-rotate of the car on display and of the camera pivot, with coasting.
#include "menus/CameraMenuRotate.h"
#include "menus/CarMenuRotate.h"
#include "menus/UIDragZone.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Rigidbody.h"
#include "platform/ui/TouchDragArea.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {
namespace {

/// Yaw of a rotation about +y, degrees in (-180, 180].
float Yaw(const glm::quat& q) { return glm::degrees(2.0f * std::atan2(q.y, q.w)); }

class MenuRotateTest : public MenuTest {
protected:
    MenuRotateTest() {
        auto& zone = engine::ui::Create<engine::ui::TouchDragArea>(canvas, "Zone");
        zone.Stretch();
        zone.GetGameObject().AddComponent<UIDragZone>()->menuRotate = &car;
        world.RunFrames(1);  // starts the components; frames are 1/60 s from here on
    }
    float CarYaw() const { return Yaw(car.GetTransform().LocalRotation()); }
    /// One drag step at `widthsPerSecond` screen widths per second to the left.
    void DragLeft(float widthsPerSecond) { car.SetDelta({-widthsPerSecond / 60.0f, 0.0f}); }

    CarMenuRotate& car = *world.Scene().CreateObject("CarHolder", nullptr)->AddComponent<CarMenuRotate>();
};

TEST_F(MenuRotateTest, CarDraggedAtTwoWidthsPerSecondCoastsAt216DegreesPerSecondForSixSeconds) {
    car.SetDragMode(true);
    for (int i = 0; i < 5; ++i) DragLeft(2.0f);
    EXPECT_NEAR(CarYaw(), 5 * 2.0f / 60.0f * 360.0f, 1e-3f);  // a drag to the left turns the car positive
    car.SetDragMode(false);
    EXPECT_FLOAT_EQ(car.inertia, 0.6f);
    const float before = CarYaw();
    world.RunFrames(1);
    EXPECT_NEAR(CarYaw() - before, 216.0f / 60.0f, 1e-3f);
    world.RunFor(5.8);
    EXPECT_GT(car.inertia, 0.0f);
    world.RunFor(0.3);  // 0.6 falling at 0.1 per second is gone after 6 s
    EXPECT_EQ(car.inertia, 0.0f);
    const float rest = CarYaw();
    world.RunFrames(10);
    EXPECT_EQ(CarYaw(), rest);
}

TEST_F(MenuRotateTest, PressingTheZoneStopsCoastingAndAShortDragAveragesOlderSamples) {
    car.SetDragMode(true);
    for (int i = 0; i < 5; ++i) DragLeft(2.0f);
    car.SetDragMode(false);
    world.RunFrames(10);
    ASSERT_TRUE(driver.Press("Root/Zone"));
    EXPECT_TRUE(car.DragMode());
    EXPECT_EQ(car.inertia, 0.0f);
    const float held = CarYaw();
    world.RunFrames(10);
    EXPECT_EQ(CarYaw(), held);  // no coasting while the finger is down
    DragLeft(1.0f);
    DragLeft(1.0f);
    driver.Release();
    EXPECT_FALSE(car.DragMode());
    EXPECT_NEAR(car.inertia, 0.3f * (3 * 2.0f + 2 * 1.0f) / 5.0f, 1e-5f);  // ring keeps 3 old samples
}

TEST_F(MenuRotateTest, DragZoneReportsMovementInScreenWidths) {
    const float before = CarYaw();
    ASSERT_TRUE(driver.Drag("Root/Zone", {128.0f, 0.0f}, 4));  // a tenth of the 1280 px screen
    EXPECT_NEAR(CarYaw() - before, -36.0f, 1.0f);              // to the right turns the car negative
    EXPECT_FALSE(car.DragMode());
}

TEST_F(MenuRotateTest, FirstDragStepMakesARaceCarModelInert) {
    engine::GameObject* model = world.Scene().CreateObject("Model", &car.GetGameObject());
    auto* body = model->AddComponent<engine::Rigidbody>();
    auto* wheelObject = world.Scene().CreateObject("Wheel", model);
    auto* wheel = wheelObject->AddComponent<engine::WheelCollider>();
    auto* controller = model->AddComponent<engine::VehicleController>();
    controller->AddWheel(*wheel);
    ASSERT_EQ(controller->CachedRigidbody(), body);
    DragLeft(1.0f);
    EXPECT_FALSE(controller->Enabled());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(wheel->Enabled());
}

TEST_F(MenuRotateTest, CameraPivotSwingsTheAttachedCameraAndLetsItGo) {
    auto& pivot = *world.Scene().CreateObject("Pivot", nullptr)->AddComponent<CameraMenuRotate>();
    engine::GameObject* camera = world.Scene().CreateObject("Camera", nullptr);
    engine::GameObject* start = world.Scene().CreateObject("CameraStart", nullptr);
    start->GetTransform().SetPosition({0.0f, 2.0f, -5.0f});
    pivot.cameraTr = &camera->GetTransform();
    pivot.cameraInitialTransform = start;
    pivot.Activate();
    EXPECT_EQ(camera->GetTransform().Parent(), &pivot.GetTransform());
    pivot.SetDelta({0.25f, 0.0f});  // a quarter screen: 90 degrees about the pivot
    const glm::vec3 swung = camera->GetTransform().Position();
    EXPECT_NEAR(swung.x, -5.0f, 1e-4f);
    EXPECT_NEAR(swung.z, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pivot.deltaSamples[1], 25.0f);
    pivot.Deactivate();
    EXPECT_EQ(camera->GetTransform().Parent(), nullptr);
    EXPECT_NEAR(camera->GetTransform().Position().x, -5.0f, 1e-4f);
}

}  // namespace
}  // namespace baton::test
