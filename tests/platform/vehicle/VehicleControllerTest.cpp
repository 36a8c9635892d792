// The game's additions on the car controller: drive types, burnout defaults and trigger.
#include <gtest/gtest.h>

#include "tests/support/vehicle/CarTestGround.h"

namespace engine::test {
namespace {

std::vector<bool> DriveFlags(const VehicleController& car) {
    std::vector<bool> flags;
    for (const auto& w : car.Wheels()) flags.push_back(w.drive);
    return flags;
}

TEST(VehicleController, DriveTypeSetsAndReadsBackTheDrivenWheels) {
    TestWorld world;
    VehicleController& car = BuildBoxCar(world.Scene(), "Car", glm::vec3(0, 1, 0));
    struct Case {
        DriveType type;
        std::vector<bool> flags;
    };
    for (const Case& c :
         {Case{DriveType::AWD, {true, true, true, true}}, Case{DriveType::FWD, {true, true, false, false}},
          Case{DriveType::RWD, {false, false, true, true}}}) {
        car.SetCarDriveType(c.type);
        EXPECT_EQ(DriveFlags(car), c.flags);
        EXPECT_EQ(car.CarDriveType(), c.type);
        for (const auto& w : car.Wheels()) EXPECT_EQ(w.defaultDrive, w.drive);
    }
    car.SetCarDriveType(static_cast<DriveType>(3));
    car.SetCarDriveType(static_cast<DriveType>(-1));
    EXPECT_EQ(DriveFlags(car), (std::vector<bool>{false, false, true, true}));
}

TEST(VehicleController, BurnoutHoldsTheFrontAndReturnsToTheConfiguredCar) {
    CarOnGround ground;
    VehicleController& car = *ground.car;
    car.SetCarDriveType(DriveType::FWD);
    car.SetTireFrictionBalance(0.4f);
    car.SaveBurnoutDefaults();
    ground.Drive(1.0f, 1.0f);
    ground.world.RunFrames(1);
    // In burnout: front held, rear driven, all grip forward, no traction control, pedals rewritten.
    EXPECT_EQ(DriveFlags(car), (std::vector<bool>{false, false, true, true}));
    EXPECT_TRUE(car.Wheels()[0].handbrake && car.Wheels()[1].handbrake);
    EXPECT_FALSE(car.Wheels()[2].handbrake);
    EXPECT_FLOAT_EQ(car.Tuning().tireFrictionBalance, 1.0f);
    EXPECT_FALSE(car.Tuning().tractionControl);
    EXPECT_FLOAT_EQ(car.BrakeInput(), 0.0f);
    EXPECT_FLOAT_EQ(car.HandbrakeInput(), 1.0f);
    // Dropping a pedal to 0.9 ends it: the configured flags and balance come back.
    ground.Drive(1.0f, 0.9f);
    ground.world.RunFrames(1);
    EXPECT_EQ(DriveFlags(car), (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(car.Wheels()[0].handbrake);
    EXPECT_TRUE(car.Wheels()[2].handbrake);
    EXPECT_FLOAT_EQ(car.Tuning().tireFrictionBalance, 0.4f);
    EXPECT_TRUE(car.Tuning().tractionControl);
}

TEST(VehicleController, NoBurnoutAboveTenKilometresPerHour) {
    CarOnGround ground;
    ASSERT_TRUE(ground.AccelerateTo(3.0f));  // 10.8 km/h
    ground.Drive(1.0f, 1.0f);
    ground.world.RunFrames(1);
    // Both pedals at speed brake and drive at once; the flags stay those of the car.
    EXPECT_EQ(DriveFlags(*ground.car), (std::vector<bool>{false, false, true, true}));
    EXPECT_TRUE(ground.car->Tuning().tractionControl);
    EXPECT_FLOAT_EQ(ground.car->BrakeInput(), 1.0f);
}

}  // namespace
}  // namespace engine::test
