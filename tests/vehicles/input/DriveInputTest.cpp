// Driving inputs: the forward/reverse rule, the touch and keyboard sources, the three schemes.
#include <gtest/gtest.h>

#include <cmath>

#include "data/ControlType.h"
#include "data/PlayerSave.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/InputAxes.h"
#include "platform/input/Keyboard.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/BoxCarBuilder.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TestWorld.h"
#include "vehicles/assembly/CarVehicle.h"
#include "vehicles/input/AccelerometerControlUI.h"
#include "vehicles/input/ArrowsControlUI.h"
#include "vehicles/input/DriveInputRule.h"
#include "vehicles/input/KeyboardCarInput.h"
#include "vehicles/input/SteerWheelControlUI.h"
#include "vehicles/input/VehicleTouchInput.h"

namespace baton {
namespace {

// One row of the rule table: the inputs first, then the throttle and brake expected from them. In
// pedals, the second, third and fourth values are the forward pedal, the back pedal and the
// handbrake.
struct RuleCase {
    const char* what;
    Pedals pedals;
    float speed;
    DriveRuleOptions options;
    float throttle, brake;
};

TEST(DriveInputRule, PedalsBecomeThrottleAndBrakeByTheForwardReverseRule) {
    // Default options: one pedal pair both drives and reverses, depending on the speed.
    const DriveRuleOptions continuous{};
    const DriveRuleOptions direct{false, false, false};
    // The third flag stands for a held Control key, which turns the back pedal into reverse
    // throttle.
    const DriveRuleOptions directCtrl{false, false, true};
    for (const RuleCase& c : {
             // The rows pin the thresholds. A pedal at 0.1 still counts as released, so 0.3 with
             // 0.05 passes through while 0.3 with 0.7 becomes a full burnout. A speed of -0.05
             // counts as standing and -0.5 as rolling back, where the forward pedal brakes. A
             // handbrake of 0.75 leaves 0.25 of a full throttle.
             RuleCase{"both pedals ask for a burnout", {0, 0.5f, 0.5f, 0}, 0.0f, continuous, 1.0f, 1.0f},
             RuleCase{"rolling forward: pedals pass through", {0, 0.3f, 0.05f, 0}, 5.0f, continuous, 0.3f, 0.05f},
             RuleCase{"both pedals at speed still ask for both", {0, 0.3f, 0.7f, 0}, 5.0f, continuous, 1.0f, 1.0f},
             RuleCase{"back pedal at standstill reverses", {0, 0, 0.6f, 0}, 0.0f, continuous, -0.6f, 0.0f},
             RuleCase{"forward while rolling back brakes", {0, 0.8f, 0, 0}, -0.5f, continuous, 0.0f, 0.8f},
             RuleCase{"forward from standstill drives", {0, 0.8f, 0, 0}, -0.05f, continuous, 0.8f, 0.0f},
             RuleCase{"pedals at 0.1 count as released", {0, 0.1f, 0.1f, 0}, 0.0f, continuous, 0.0f, 0.0f},
             RuleCase{"direct pedals", {0, 0.4f, 0.2f, 0}, -3.0f, direct, 0.4f, 0.2f},
             RuleCase{
                 "direct with Control reverses on the back pedal", {0, 0.4f, 0.2f, 0}, 3.0f, directCtrl, -0.2f, 0.0f},
             RuleCase{"handbrake takes the throttle back", {0, 1, 0, 0.75f}, 0.0f, {true, true, false}, 0.25f, 0.0f},
         }) {
        // Names the row in a failure message, since all rows share the same two checks.
        SCOPED_TRACE(c.what);
        DriveInputs out = ApplyDriveRule(c.pedals, c.speed, c.options);
        EXPECT_FLOAT_EQ(out.throttle, c.throttle);
        EXPECT_FLOAT_EQ(out.brake, c.brake);
    }
}

// A car, its touch input and an arrows control with real buttons.
class TouchInputTest : public ::testing::Test {
protected:
    // The members below build on each other: scene comes from world, ground and car from scene,
    // and input from the car's object. Their declaration order is their construction order and
    // must be kept.
    engine::test::TestWorld world;
    engine::Scene& scene = world.Scene();
    engine::GameObject& ground = engine::BuildFlatGround(scene, "Ground", 200.0f, 200.0f);
    engine::VehicleController* car = &engine::BuildBoxCar(scene, "Car", glm::vec3(0, 1, 0));
    // Sits on the car's own object, which is how it finds its target without a SetTarget call.
    VehicleTouchInput* input = car->GetGameObject().AddComponent<VehicleTouchInput>();
    ArrowsControlUI* arrows = scene.CreateObject("Arrows")->AddComponent<ArrowsControlUI>();
    SteerWheelControlUI* wheel = scene.CreateObject("Wheel")->AddComponent<SteerWheelControlUI>();

    // Parents the button to the arrows object, so it belongs to that scheme in the hierarchy.
    engine::ui::Button* Button(const char* name) {
        return scene.CreateObject(name, &arrows->GetGameObject())->AddComponent<engine::ui::Button>();
    }

    // Buttons are wired and both schemes registered before one is selected, because the selection
    // looks its control up in that list. Tests therefore start on the arrows, but not yet
    // interactable.
    void SetUp() override {
        arrows->TurnLeftButton = Button("Left");
        arrows->TurnRigthButton = Button("Right");
        arrows->AccelerationButton = Button("Gas");
        arrows->DecelerationButton = Button("Brake");
        arrows->HandbrakeButton = Button("Handbrake");
        input->controls = {{ControlType::Arrows, arrows}, {ControlType::SteeringWheel, wheel}};
        input->UpdateControlType(ControlType::Arrows);
    }
    // Keyboard state is shared by the whole process, so keys must not stay held into the next
    // test.
    void TearDown() override { engine::Keyboard::Reset(); }

    // Calls the handler directly, so no screen position or hit test is involved.
    static void Press(engine::Handle<engine::ui::Button>& b) { b->HandlePointerDown({}); }
    static void Release(engine::Handle<engine::ui::Button>& b) { b->HandlePointerUp({}, true); }
};

TEST_F(TouchInputTest, TakesTheCarOnItsObjectAndHoldsItStillUntilInteractable) {
    ASSERT_NE(input->Target(), nullptr);  // found on its own object when enabled
    // Non-zero values are planted first, so the zeros below prove that the component overwrites
    // the car's inputs rather than merely ignoring the button.
    car->SetThrottleInput(0.7f);
    car->SetSteerInput(0.3f);
    Press(arrows->AccelerationButton);
    world.RunFrames(2);
    EXPECT_FLOAT_EQ(car->ThrottleInput(), 0.0f);
    EXPECT_FLOAT_EQ(car->SteerInput(), 0.0f);
    // The button is still down from before, so its hold must take effect without a new press.
    input->SetIsInteractable(true);
    world.RunFrames(2);
    EXPECT_FLOAT_EQ(car->ThrottleInput(), 1.0f);
}

TEST_F(TouchInputTest, HeldWhileInactiveAStandingCarBrakesAndAMovingOneRollsOut) {
    // Replaces the plain zeroing with a parking hold: brake and handbrake are full while the car
    // stands.
    input->holdWhileInactive = true;
    world.RunFrames(2);
    EXPECT_FLOAT_EQ(car->BrakeInput(), 1.0f);
    EXPECT_FLOAT_EQ(car->HandbrakeInput(), 1.0f);
    // A car already moving must not be locked, so both brakes have to be released within one
    // frame.
    car->CachedRigidbody()->SetVelocity(glm::vec3(0, 0, 20));
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(car->BrakeInput(), 0.0f);
    EXPECT_FLOAT_EQ(car->HandbrakeInput(), 0.0f);
    input->SetIsInteractable(true);
    // Standing again, the car would be held if the inactive rule still applied; a zero handbrake
    // shows that it ended with SetIsInteractable.
    car->CachedRigidbody()->SetVelocity(glm::vec3(0));
    world.RunFrames(2);
    EXPECT_FLOAT_EQ(car->HandbrakeInput(), 0.0f);  // the player's pedals rule again
}

TEST_F(TouchInputTest, LeftWinsOverRightAndEveryPedalButtonReadsFull) {
    input->SetIsInteractable(true);
    Press(arrows->TurnLeftButton);
    Press(arrows->TurnRigthButton);
    Press(arrows->HandbrakeButton);
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(car->SteerInput(), -1.0f);
    EXPECT_FLOAT_EQ(car->HandbrakeInput(), 1.0f);
    // Right has been held all along, so steering flips from -1 to 1 without another press.
    Release(arrows->TurnLeftButton);
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(car->SteerInput(), 1.0f);
}

TEST_F(TouchInputTest, BackPedalAtStandstillDrivesBackwards) {
    input->SetIsInteractable(true);
    world.RunFor(1.0);  // settle
    Press(arrows->DecelerationButton);
    world.RunFor(2.0);
    EXPECT_FLOAT_EQ(car->ThrottleInput(), -1.0f);
    // Speed is signed and negative backwards. It must be well below standstill here so that the
    // forward pedal next meets a car that is still rolling back.
    EXPECT_LT(CarVehicle::VehicleOf(car->GetGameObject())->Speed(), -1.0f);
    // Now the forward pedal while still rolling back: it brakes first.
    Release(arrows->DecelerationButton);
    Press(arrows->AccelerationButton);
    // A single frame is too short to stop the car, so the rule still sees it moving backwards and
    // turns the full pedal into brake.
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(car->ThrottleInput(), 0.0f);
    EXPECT_FLOAT_EQ(car->BrakeInput(), 1.0f);
}

TEST_F(TouchInputTest, ControlTypeShowsOneSchemeAndFollowsTheProfile) {
    // With no profile to read, Init has to keep the arrows that SetUp selected.
    PlayerSave::ResetInstance();
    input->Init();  // no profile: nothing changes
    EXPECT_EQ(input->ActiveControl(), arrows);
    // The event belongs to the class, not to an instance, so it reaches the input although the
    // profile was just dropped.
    PlayerSave::EOnSetControlType.Invoke(ControlType::SteeringWheel);
    EXPECT_EQ(input->ActiveControl(), wheel);
    EXPECT_TRUE(wheel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(arrows->GetGameObject().ActiveSelf());
}

TEST_F(TouchInputTest, DisablingZeroesTheInputsAndADestroyedCarIsLetGo) {
    input->SetIsInteractable(true);
    Press(arrows->AccelerationButton);
    world.RunFrames(1);
    input->SetEnabled(false);
    // No frame runs in between: disabling must write the zeros itself, or the car would keep its
    // last throttle.
    EXPECT_FLOAT_EQ(car->ThrottleInput(), 0.0f);
    // Lives on its own object because the first input dies together with the car.
    auto* other = scene.CreateObject("Input")->AddComponent<VehicleTouchInput>();
    other->SetTarget(CarVehicle::VehicleOf(car->GetGameObject()));
    scene.DestroyImmediate(&car->GetGameObject());
    // The target must read as null right after the destruction, before another frame could use it.
    EXPECT_EQ(other->Target(), nullptr);
    world.RunFrames(2);  // and nothing touches the dead car
}

TEST(SteerWheelControl, TurnsWithTheTouchClampsAndSpringsBack) {
    SteerWheelControlUI wheel;
    EXPECT_NEAR(SteerWheelControlUI::SignedAngle({1, 0}, {0, -1}), 90.0f, 1e-4f);  // y down: up on screen is CCW
    // A zero vector has no direction, so the angle is defined as 0.
    EXPECT_FLOAT_EQ(SteerWheelControlUI::SignedAngle({0, 0}, {1, 0}), 0.0f);
    // Without a button the wheel is never held: it only springs back.
    wheel.Advance(0.5f, {0, 0});
    EXPECT_FLOAT_EQ(wheel.WheelAngle(), 0.0f);
}

TEST_F(TouchInputTest, SteeringWheelFollowsAClockwiseDragToFullRight) {
    wheel->SteerWheelButton = scene.CreateObject("WheelButton")->AddComponent<engine::ui::Button>();
    // The button has to be down as well as pressed at a position: an Advance without a held button
    // only springs the wheel back.
    wheel->SteerWheelButton->HandlePointerDown({});
    wheel->Press({0, -100});  // touch above the centre (the button's rect centre is the origin here)
    // Drag a quarter circle clockwise on screen, in small steps: the wheel turns -90 degrees.
    for (int i = 1; i <= 30; ++i) {
        // Starts at the top and moves 3 degrees per step, so step 30 reaches the right side at
        // (100, 0). Small steps matter because the angle between two directions is ambiguous
        // beyond half a turn.
        float a = glm::radians(90.0f - 3.0f * i);
        wheel->Advance(1.0f / 60.0f, {100.0f * std::cos(a), -100.0f * std::sin(a)});
    }
    EXPECT_NEAR(wheel->WheelAngle(), -90.0f, 0.01f);
    // Clockwise angles are negative but steer right, so the axis flips the sign: 90 of 270 degrees
    // is one third.
    EXPECT_NEAR(wheel->GetHorizontalAxis(), 90.0f / 270.0f, 1e-4f);
    // 120 more steps of 3 degrees would bring the total to -450.
    for (int i = 31; i <= 150; ++i) {  // keeps turning another full circle...
        float a = glm::radians(90.0f - 3.0f * i);
        wheel->Advance(1.0f / 60.0f, {100.0f * std::cos(a), -100.0f * std::sin(a)});
    }
    EXPECT_FLOAT_EQ(wheel->WheelAngle(), -270.0f);  // ...up to the clamp
    wheel->SteerWheelButton->HandlePointerUp({}, true);
    // Half a second gives back 180 degrees, from -270 to -90. The touch position plays no part
    // once the button is up.
    wheel->Advance(0.5f, {0, 0});
    EXPECT_FLOAT_EQ(wheel->WheelAngle(), -90.0f);  // back at 360 degrees per second
}

TEST(AccelerometerControl, DeadZoneThenLinearToTheMaxAngle) {
    struct Case {
        float g, axis;
    };
    // Tilt is scaled linearly at 90 degrees per g: 0.05 gives 4.5, inside the 5 degree dead zone,
    // and 0.25 gives 22.5, leaving 17.5 / 45 = 0.389. A full g gives 85 / 45, which is clamped to
    // 1.
    for (Case c : {Case{0.05f, 0.0f}, Case{-0.05f, 0.0f}, Case{0.25f, (22.5f - 5.0f) / 45.0f},
                   Case{-0.25f, -(22.5f - 5.0f) / 45.0f}, Case{1.0f, 1.0f}}) {
        // A fresh control per row, so no axis value carries over from the row before.
        AccelerometerControlUI tilt;
        tilt.Advance(1.0f / 60.0f, c.g);  // 500 x 1/60 > 1: the axis reaches its target at once
        EXPECT_NEAR(tilt.GetHorizontalAxis(), c.axis, 1e-5f) << c.g;
    }
    AccelerometerControlUI slow;
    slow.AccelerometerLerpSpeed = 6.0f;
    // One step covers 6 x 0.1 = 0.6 of the way to the target of 1.
    slow.Advance(0.1f, 1.0f);
    EXPECT_NEAR(slow.GetHorizontalAxis(), 0.6f, 1e-5f);
}

TEST(KeyboardInput, NamedAxesDriveTheCarAndControlReversesInDirectMode) {
    engine::test::TestWorld world;
    // Axes are global like the keys, so leftovers are cleared before the defaults are defined.
    engine::InputAxes::Reset();
    KeyboardCarInput::DefineDefaultAxes();
    engine::VehicleController& car = engine::BuildBoxCar(world.Scene(), "Car", glm::vec3(0, 1, 0));
    auto* keys = world.Scene().CreateObject("Keys")->AddComponent<KeyboardCarInput>();
    keys->SetTarget(CarVehicle::VehicleOf(car.GetGameObject()));
    engine::Keyboard::SetHeld(engine::Key::W, true);
    engine::Keyboard::SetHeld(engine::Key::A, true);
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(car.ThrottleInput(), 0.0f);  // not interactable yet
    keys->SetIsInteractable(true);
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(car.ThrottleInput(), 1.0f);
    EXPECT_FLOAT_EQ(car.SteerInput(), -1.0f);
    // Both options must be off for the direct mode, where S alone would brake and Control makes it
    // reverse.
    keys->continuousForwardAndReverse = false;
    keys->useCombinedAxis = false;
    engine::Keyboard::SetHeld(engine::Key::W, false);
    engine::Keyboard::SetHeld(engine::Key::S, true);
    engine::Keyboard::SetHeld(engine::Key::LeftControl, true);
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(car.ThrottleInput(), -1.0f);
    EXPECT_FLOAT_EQ(car.BrakeInput(), 0.0f);
    // There is no fixture here to clean up, so both global tables are reset by hand.
    engine::Keyboard::Reset();
    engine::InputAxes::Reset();
}

}  // namespace
}  // namespace baton
