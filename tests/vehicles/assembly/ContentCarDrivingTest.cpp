// Catalogue cars on the flat test ground: the figures a player would feel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "data/ContentCatalogues.h"
#include "platform/core/LogCapture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/BoxCarBuilder.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TestWorld.h"
#include "tests/support/vehicle/CarTestGround.h"
#include "vehicles/assembly/CarConfigApply.h"
#include "vehicles/tools/CarTestBench.h"

namespace baton {
namespace {

const CarConfigSO& Catalogue() {
    static ContentCatalogues catalogues;
    static bool loaded = [] {
        const char* source = std::getenv("BATON_SOURCE_DIR");
        catalogues.Load(std::filesystem::path(source ? source : ".") / "content");
        return true;
    }();
    (void)loaded;
    return catalogues.carConfigSo;
}

CarConfig Car(const std::string& id) {
    const CarConfig* c = Catalogue().Find(id);
    EXPECT_NE(c, nullptr) << id;
    return c ? c->Clone() : CarConfig{};
}

// The slowest and the fastest car of the catalogue, one front- and one rear-driven.
class ContentCar : public ::testing::TestWithParam<const char*> {};

TEST_P(ContentCar, TopSpeedIsNinetyToOneHundredTwoPercentOfTheTemplate) {
    CarConfig car = Car(GetParam());
    float top = CarTestBench::TopSpeed(car);
    EXPECT_GE(top, 0.90f * car.tuning.maxSpeedForward);
    EXPECT_LE(top, 1.02f * car.tuning.maxSpeedForward);
}

TEST_P(ContentCar, SpeedUpgradeLevelTwoRaisesTheTopSpeedAccordingly) {
    CarConfig car = Car(GetParam());
    float base = CarTestBench::TopSpeed(car);
    car.levels.speed = 2;  // 1.4 x the top speed parameter
    float upgraded = CarTestBench::TopSpeed(car);
    // Drag grows with the square of speed while the engine stays the same, so the gain
    // falls a little short of the full 40 %.
    EXPECT_GT(upgraded, 1.25f * base);
    EXPECT_LE(upgraded, 1.02f * car.MaxSpeedForward());
}

TEST_P(ContentCar, BrakesFrom30MetresPerSecondInARealCarsDistance) {
    float metres = CarTestBench::BrakeDistance(Car(GetParam()), 30.0f);
    // 0.7 g to 1.3 g of deceleration.
    EXPECT_GT(metres, 35.0f);
    EXPECT_LT(metres, 66.0f);
}

TEST_P(ContentCar, CornersAtAPlausibleLateralAcceleration) {
    float g = CarTestBench::LateralG(Car(GetParam()), 20.0f);
    EXPECT_GT(g, 0.3f);
    EXPECT_LT(g, 1.6f);
}

// Radius of the circle that best fits the points (least squares on x² + z² + Dx + Ez + F = 0).
float FittedRadius(const std::vector<glm::vec3>& points, float* worstDeviation) {
    double m[3][4] = {};
    for (const auto& p : points) {
        double row[4] = {p.x, p.z, 1.0, -(double(p.x) * p.x + double(p.z) * p.z)};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) m[i][j] += row[i] * row[j];
    }
    for (int c = 0; c < 3; ++c)  // Gauss-Jordan on the 3x3 normal equations
        for (int r = 0; r < 3; ++r)
            if (r != c) {
                double f = m[r][c] / m[c][c];
                for (int j = 0; j < 4; ++j) m[r][j] -= f * m[c][j];
            }
    double d = m[0][3] / m[0][0], e = m[1][3] / m[1][1], f = m[2][3] / m[2][2];
    double cx = -d / 2, cz = -e / 2;
    double radius = std::sqrt(cx * cx + cz * cz - f);
    *worstDeviation = 0.0f;
    for (const auto& p : points)
        *worstDeviation = std::max(*worstDeviation, float(std::abs(std::hypot(p.x - cx, p.z - cz) - radius)));
    return static_cast<float>(radius);
}

TEST_P(ContentCar, FullSteerAt15MetresPerSecondDrivesACircle) {
    CarConfig config = Car(GetParam());
    engine::test::CarOnGround ground(0.0f, [&](engine::VehicleController& c) { ApplyToCar(config, c); });
    ASSERT_TRUE(ground.AccelerateTo(15.0f));
    std::vector<glm::vec3> path;
    for (int i = 0; i < 60 * 15; ++i) {
        ground.Drive(std::clamp(15.0f - ground.car->Speed(), 0.0f, 1.0f), 0.0f, 1.0f);
        ground.world.RunFrames(1);
        if (i >= 180 && i % 10 == 0) path.push_back(ground.Position());
    }
    float worst = 0.0f;
    float radius = FittedRadius(path, &worst);
    EXPECT_GT(radius, 6.0f);  // a real turning circle, not a spin on the spot
    EXPECT_LT(radius, 60.0f);
    EXPECT_LT(worst, 0.1f * radius);  // round and steady
    EXPECT_NEAR(ground.car->Speed(), 15.0f, 1.0f);
}

TEST_P(ContentCar, BurnoutAtStandstillSpinsOnTheSpot) {
    CarConfig config = Car(GetParam());
    engine::test::CarOnGround ground(0.0f, [&](engine::VehicleController& c) { ApplyToCar(config, c); });
    glm::vec3 start = ground.Position();
    float yaw = 0.0f;  // radians turned about up, positive to the right
    for (int i = 0; i < 120; ++i) {
        ground.Drive(1.0f, 1.0f, -1.0f);  // both pedals, full left: an input source rewrites them every step
        ground.world.RunFrames(1);
        yaw += ground.Body().AngularVelocity().y / 60.0f;
    }
    EXPECT_LT(yaw, -glm::radians(90.0f));  // turned left, more than a quarter turn in two seconds
    EXPECT_LT(glm::length(ground.Position() - start), 3.0f);
}

TEST_P(ContentCar, HandbrakeHoldsItOnATenDegreeSlope) {
    CarConfig config = Car(GetParam());
    engine::test::CarOnGround ground(10.0f, [&](engine::VehicleController& c) { ApplyToCar(config, c); });
    ground.Drive(0.0f, 0.0f, 0.0f, 1.0f);
    ground.world.RunFor(2.0);
    glm::vec3 before = ground.Position();
    ground.world.RunFor(3.0);
    EXPECT_LT(glm::length(ground.Position() - before), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ContentCar, ::testing::Values("Pebble", "Tempest"));

TEST(ContentCarConfig, ApplyToCarWritesTheUpgradedRecordAndCopyFromCarReadsItBack) {
    engine::test::TestWorld world;
    engine::VehicleController& vc = engine::BuildBoxCar(world.Scene(), "Car", glm::vec3(0, 1, 0));
    CarConfig car = Car("Tempest");
    CarConfig raw = car.Clone();
    ApplyToCarRaw(raw, vc);
    engine::VehicleTuning rawTuning = vc.Tuning();
    ApplyToCar(car, vc);  // all levels 0: the same as the raw mapping
    EXPECT_EQ(vc.Tuning().maxSpeedForward, rawTuning.maxSpeedForward);
    EXPECT_EQ(vc.Tuning().tireFriction, rawTuning.tireFriction);

    engine::VehicleTuning burnout = vc.Tuning();
    burnout.tractionControl = false;  // a burnout in progress switches it off
    vc.SetTuning(burnout);
    car.levels = {.speed = 1, .handling = 2, .suspension = 2};
    ApplyToCar(car, vc);
    const engine::VehicleTuning& t = vc.Tuning();
    EXPECT_FALSE(t.tractionControl);  // the controller's own switch, not the record's
    EXPECT_FLOAT_EQ(t.tireFriction, car.tuning.tireFriction * 1.4f);
    EXPECT_FLOAT_EQ(t.antiRoll, car.tuning.antiRoll * 1.4f);
    EXPECT_FLOAT_EQ(t.rollingResistance, car.tuning.rollingResistance * 1.4f);
    EXPECT_FLOAT_EQ(t.maxBrakeForce, car.tuning.maxBrakeForce * 1.4f);
    EXPECT_FLOAT_EQ(t.maxSteerAngle, car.tuning.maxSteerAngle);
    EXPECT_FLOAT_EQ(t.brakeForceToMaxSlip, car.tuning.brakeForceToMaxSlip);
    EXPECT_FLOAT_EQ(t.maxSpeedForward, car.tuning.maxSpeedForward * 1.2f);
    for (const auto& w : vc.Wheels()) {
        EXPECT_FLOAT_EQ(w.collider->SuspensionDistance(), car.suspensionDistance * 0.6f);
        EXPECT_FLOAT_EQ(w.collider->GetSuspensionSpring().damper, car.suspensionDamper);
        EXPECT_FLOAT_EQ(w.collider->GetSuspensionSpring().spring, engine::SuspensionSpring{}.spring);  // kept
    }
    EXPECT_EQ(vc.CarDriveType(), engine::DriveType::RWD);
    EXPECT_FLOAT_EQ(vc.DefaultTireFrictionBalance(), car.tuning.tireFrictionBalance);
    EXPECT_FLOAT_EQ(vc.CachedRigidbody()->Mass(), car.mass);

    CarConfig back;
    CopyFromCar(back, vc);  // the upgraded values become the new base values
    EXPECT_FLOAT_EQ(back.tuning.tireFriction, car.tuning.tireFriction * 1.4f);
    EXPECT_FLOAT_EQ(back.suspensionDistance, car.suspensionDistance * 0.6f);
    EXPECT_EQ(back.driveType, CarDriveType::RWD);
    EXPECT_FLOAT_EQ(back.mass, car.mass);
    EXPECT_TRUE(back.id.empty());  // ids and levels are left as they were
}

TEST(ContentCarConfig, ABrokenRecordIsRejectedWholeAndTheCarKeepsItsValues) {
    engine::test::TestWorld world;
    engine::VehicleController& vc = engine::BuildBoxCar(world.Scene(), "Car", glm::vec3(0, 1, 0));
    ApplyToCar(Car("Pebble"), vc);
    engine::VehicleTuning before = vc.Tuning();
    engine::LogCapture log;
    struct Break {
        const char* field;
        void (*apply)(CarConfig&);
    };
    for (const Break& b :
         {Break{"mass", [](CarConfig& c) { c.mass = 0.0f; }}, Break{"mass", [](CarConfig& c) { c.mass = -5.0f; }},
          Break{"maxDriveForce", [](CarConfig& c) { c.tuning.maxDriveForce = std::nanf(""); }},
          Break{"suspensionDamper", [](CarConfig& c) { c.suspensionDamper = -1.0f; }},
          Break{"driveForceToMaxSlip", [](CarConfig& c) { c.tuning.driveForceToMaxSlip = 0.0f; }}}) {
        CarConfig bad = Car("Tempest");
        b.apply(bad);
        ApplyToCar(bad, vc);
        EXPECT_TRUE(log.Contains(std::string("Car config rejected for Tempest: ") + b.field)) << b.field;
        EXPECT_FLOAT_EQ(vc.Tuning().maxSpeedForward, before.maxSpeedForward);
        EXPECT_FLOAT_EQ(vc.CachedRigidbody()->Mass(), Car("Pebble").mass);
        EXPECT_EQ(vc.CarDriveType(), engine::DriveType::FWD);
    }
    CarConfig none;
    engine::test::TestWorld other;
    auto* bare = other.Scene().CreateObject("Bare")->AddComponent<engine::VehicleController>();
    CopyFromCar(none, *bare);  // no wheel: logged, nothing read
    EXPECT_TRUE(log.Contains("the car has no wheel"));
    EXPECT_FLOAT_EQ(none.mass, 1200.0f);
}

}  // namespace
}  // namespace baton
