/*
 * Tests how a car's stored values, upgrade levels and saved state fit together. CarConfig holds
 * base tuning plus levels, and its getters work out the upgraded value on every call, so the tests
 * set a level and compare the getter with the untouched base. CarSave carries the levels and look
 * without the tuning; it is laid over a template config and can be made from a config again. The
 * JSON tests go through engine::json::Read and Write, and compare text wherever a record has no
 * direct comparison here.
 */
#include "data/CarConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/CarSave.h"
#include "platform/json/JsonRecord.h"

namespace baton {
namespace {

/// A template with every upgradeable base value set to something distinct.
CarConfig Template() {
    // The values differ from one another so that a getter returning the wrong parameter gives a
    // visibly wrong number. The look and the levels keep their defaults, so each test starts from
    // an unupgraded car.
    CarConfig cfg;
    cfg.id = "Car_1";
    cfg.tuning.maxSpeedForward = 50;
    cfg.tuning.maxSpeedReverse = 10;
    cfg.tuning.maxDriveForce = 8000;
    cfg.tuning.forceCurveShape = 0.5f;
    cfg.tuning.tireFriction = 1.5f;
    cfg.tuning.antiRoll = 0.3f;
    cfg.tuning.rollingResistance = 0.02f;
    cfg.tuning.maxBrakeForce = 9000;
    cfg.suspensionDistance = 0.2f;
    cfg.tuning.maxSteerAngle = 35;
    cfg.tuning.brakeForceToMaxSlip = 4000;
    return cfg;
}

TEST(CarConfigTest, FreshRecordIsStoredWithItsDefaultsInFieldOrder) {
    // The text is compared as a whole, so renaming, reordering, adding or dropping a stored field
    // fails here. There is no speed level among the keys, while the other four levels are present.
    // driveType is written as a number, and its default is 2, not 0.
    EXPECT_EQ(engine::json::Write(CarConfig()),
              R"({"id":"","rareness":0,"accelerationUpgradeLevel":0,"powerUpgradeLevel":0,"handlingUpgradeLevel":0,)"
              R"("suspensionUpgradeLevel":0,"centerOfMassPosition":0.0,"centerOfMassHeightOffset":0.0,)"
              R"("maxSpeedForward":0.0,"maxSpeedReverse":0.0,"tireFriction":0.0,"antiRoll":0.0,"maxSteerAngle":0.0,)"
              R"("aeroDrag":0.0,"aeroDownforce":0.0,"rollingResistance":0.0,"maxDriveForce":0.0,"maxDriveSlip":0.0,)"
              R"("driveForceToMaxSlip":0.0,"forceCurveShape":0.0,"maxBrakeForce":0.0,"brakeForceToMaxSlip":0.0,)"
              R"("driveBalance":0.0,"brakeBalance":0.0,"tireFrictionBalance":0.0,"aeroBalance":0.0,)"
              R"("handlingBias":0.0,"tractionControlRatio":0.0,"brakeAssistRatio":0.0,"steeringAssistRatio":0.0,)"
              R"("suspensionDistance":0.0,"colorPreset":0,"colorHsv":{"x":0.0,"y":0.0,"z":0.0},"spoilerIndex":0,)"
              R"("exhaustIndex":0,"hoodIndex":0,"frBumperIndex":0,"bkBumperIndex":0,"frLightsIndex":0,)"
              R"("bkLightsIndex":0,"skirtIndex":0,"wheelId":"","defaultWheelId":"","driveType":2,)"
              R"("suspensionDamper":3000.0,"mass":1200.0})");
}

/// Gives every number and string field a value of its own; enumerations keep theirs.
struct Distinct {
    // One counter runs through all the overloads, so no two visited fields share a number: an int
    // visited first gets 1, a float after it 2.5, a string after that "s3". Equal values would
    // hide a reader that puts one field's value into another.
    int next = 1;
    void operator()(const char*, int& v) { v = next++; }
    void operator()(const char*, float& v) { v = static_cast<float>(next++) + 0.5f; }
    void operator()(const char*, std::string& v) { v = "s" + std::to_string(next++); }
    void operator()(const char*, glm::vec3& v) { v = glm::vec3(static_cast<float>(next++), 0.25f, 0.75f); }
    // An enumeration does not bind to int&, so it lands in this template and keeps its default.
    // Numbering it could produce a value outside its enumerators.
    template <class E>
    void operator()(const char*, E&) {}
};

template <class R>
R WithDistinctValues() {
    R record;
    Distinct distinct;
    // The visitor is a named object because its overloads change the counter as Fields hands it
    // one field after another.
    record.Fields(distinct);
    return record;
}

TEST(CarConfigTest, EveryStoredValueReadsBackIntoItsOwnField) {
    const CarConfig cfg = WithDistinctValues<CarConfig>();
    CarConfig back;
    engine::json::Read(engine::json::Write(cfg), back);
    // Comparing the two texts covers all stored fields, including those such as mass that have no
    // check of their own below.
    EXPECT_EQ(engine::json::Write(back), engine::json::Write(cfg));
    EXPECT_EQ(back.look, cfg.look);
    EXPECT_EQ(back.levels, cfg.levels);

    const CarSave save = WithDistinctValues<CarSave>();
    CarSave saveBack;
    engine::json::Read(engine::json::Write(save), saveBack);
    EXPECT_EQ(engine::json::Write(saveBack), engine::json::Write(save));
    EXPECT_TRUE(CarSave::IsSame(saveBack, save));
}

TEST(CarConfigTest, SpeedLevelAndGainsCannotComeFromStoredText) {
    CarConfig cfg;
    // Neither speed key is a field of the record, so both are skipped while the two known keys
    // beside them are still read. Had the gain of 5 been taken, level 1 would give 40 * (1 + 5) =
    // 240 instead of the 48 expected below.
    engine::json::Read(R"({"speedUpgradeLevel":3,"speedUpgradeMtl":5,"maxSpeedForward":40,"driveType":0})", cfg);
    EXPECT_EQ(cfg.levels.speed, 0);
    EXPECT_EQ(cfg.MaxSpeedForward(), 40);
    EXPECT_EQ(cfg.driveType, CarDriveType::AWD);
    cfg.levels.speed = 1;
    EXPECT_FLOAT_EQ(cfg.MaxSpeedForward(), 48);  // the gain is still 0.2
    EXPECT_EQ(engine::json::Write(cfg).find("speedUpgrade"), std::string::npos);
}

TEST(CarConfigTest, EachLevelScalesOnlyItsOwnParameters) {
    using Getter = std::function<float(const CarConfig&)>;
    // Member function pointers and lambdas both fit in Getter, so derived getters and raw
    // UpgradedTuning fields share one loop. maxSteerAngle and brakeForceToMaxSlip appear in none
    // of the cases' lists: they are here to prove that no level touches them.
    const std::pair<const char*, Getter> getters[] = {
        {"MaxSpeedForward", &CarConfig::MaxSpeedForward},
        {"MaxSpeedReverse", &CarConfig::MaxSpeedReverse},
        {"MaxDriveForce", &CarConfig::MaxDriveForce},
        {"ForceCurveShape", &CarConfig::ForceCurveShape},
        {"TireFriction", &CarConfig::TireFriction},
        {"AntiRoll", &CarConfig::AntiRoll},
        {"RollingResistance", &CarConfig::RollingResistance},
        {"MaxBrakeForce", &CarConfig::MaxBrakeForce},
        {"SuspensionDistance", &CarConfig::SuspensionDistance},
        {"maxSteerAngle", [](const CarConfig& c) { return c.UpgradedTuning().maxSteerAngle; }},
        {"brakeForceToMaxSlip", [](const CarConfig& c) { return c.UpgradedTuning().brakeForceToMaxSlip; }},
    };
    struct Case {
        const char* level;
        std::function<void(CarConfig&)> set;
        float factor;
        std::vector<std::string> scaled;
    };
    // The factor is 1 + 0.2 * level, so speed 3 gives 1.6. Suspension goes the other way with 1 -
    // 0.2 * level, so level 2 gives 0.6. With handling 2, TireFriction goes from 1.5 to 2.1 while
    // MaxSpeedForward must stay at 50.
    const Case cases[] = {
        {"speed 3", [](CarConfig& c) { c.levels.speed = 3; }, 1.6f, {"MaxSpeedForward", "MaxSpeedReverse"}},
        {"acceleration 1", [](CarConfig& c) { c.levels.acceleration = 1; }, 1.2f, {"ForceCurveShape"}},
        {"power 2", [](CarConfig& c) { c.levels.power = 2; }, 1.4f, {"MaxDriveForce"}},
        {"handling 2",
         [](CarConfig& c) { c.levels.handling = 2; },
         1.4f,
         {"TireFriction", "AntiRoll", "RollingResistance", "MaxBrakeForce"}},
        {"suspension 2", [](CarConfig& c) { c.levels.suspension = 2; }, 0.6f, {"SuspensionDistance"}},
    };
    const CarConfig base = Template();
    for (const Case& c : cases) {
        // A new clone for each case keeps the level set by one case from leaking into the next.
        CarConfig cfg = base.Clone();
        c.set(cfg);
        for (const auto& [name, get] : getters) {
            // The list holds std::string, so find compares the text of the names; a list of const
            // char* would compare addresses.
            bool scaled = std::find(c.scaled.begin(), c.scaled.end(), name) != c.scaled.end();
            EXPECT_FLOAT_EQ(get(cfg), get(base) * (scaled ? c.factor : 1.0f)) << c.level << ": " << name;
        }
    }
}

TEST(CarConfigTest, SuspensionTravelNeverReachesZero) {
    // Up to level 4 the factor falls by 0.2 a level, to 0.2. The same line would give 0 at level 5
    // and -0.8 at level 9, so the factor stops at 0.05, which leaves 0.2 * 0.05 = 0.01 of travel.
    const std::pair<int, float> cases[] = {{0, 1.0f}, {1, 0.8f}, {4, 0.2f}, {5, 0.05f}, {9, 0.05f}};
    CarConfig cfg = Template();
    for (auto [level, factor] : cases) {
        // The same car is reused on purpose: the result depends on the current level and the base
        // distance, not on the levels tried before.
        cfg.levels.suspension = level;
        EXPECT_NEAR(cfg.SuspensionDistance(), 0.2f * factor, 1e-6f) << "level " << level;
    }
}

TEST(CarConfigTest, SaveLaidOverATemplateKeepsTheTemplateIdAndMapsTheLights) {
    CarSave save;
    save.id = "Other";
    save.levels.speed = 2;
    save.levels.suspension = 1;
    save.look.colorHsv = {0.1f, 0.2f, 0.3f};
    // Both lights and the exhaust get different numbers, so an index copied into a neighbouring
    // field shows up.
    save.look.frLightsIndex = 4;
    save.look.bkLightsIndex = 5;
    save.look.exhaustIndex = 6;
    save.look.wheelId = "Wheel_3";

    CarConfig cfg = Template();
    CarConfig::ApplyValuesFromSave(cfg, save);

    EXPECT_EQ(cfg.id, "Car_1");
    EXPECT_EQ(cfg.levels, save.levels);
    EXPECT_EQ(cfg.look, save.look);
    EXPECT_EQ(Template().levels.speed, 0);  // the template itself is a separate value

    // And back: the saved car made from the result has the same look and tuning.
    EXPECT_TRUE(CarSave::IsSame(CarSave::CarSaveFromConfig(cfg), save));
    EXPECT_EQ(CarSave::CarSaveFromConfig(cfg).id, "Car_1");
}

TEST(CarConfigTest, SaveFromConfigFallsBackToTheDefaultWheels) {
    CarConfig cfg = Template();
    cfg.defaultWheelId = "Wheel_0";
    // The template has no wheels of its own, so the default is used; once look.wheelId is set it
    // wins, although defaultWheelId is still there.
    EXPECT_EQ(CarSave::CarSaveFromConfig(cfg).look.wheelId, "Wheel_0");
    cfg.look.wheelId = "Wheel_7";
    EXPECT_EQ(CarSave::CarSaveFromConfig(cfg).look.wheelId, "Wheel_7");
}

TEST(CarSaveTest, IsSameComparesLookAndTuningButNotTheId) {
    CarSave base;
    base.id = "A";
    base.look.colorHsv = {0.5f, 1.0f, 1.0f};
    base.look.wheelId = "Wheel_1";
    struct Case {
        const char* change;
        std::function<void(CarSave&)> apply;
        bool same;
    };
    const Case cases[] = {
        {"id", [](CarSave& s) { s.id = "B"; }, true},
        {"hue by 1e-6", [](CarSave& s) { s.look.colorHsv.x += 1e-6f; }, true},
        {"hue by 0.001", [](CarSave& s) { s.look.colorHsv.x += 0.001f; }, false},
        {"wheels", [](CarSave& s) { s.look.wheelId = ""; }, false},
        {"exhaust", [](CarSave& s) { s.look.exhaustIndex = 1; }, false},
        {"rear lights", [](CarSave& s) { s.look.bkLightsIndex = 3; }, false},
        {"suspension level", [](CarSave& s) { s.levels.suspension = 1; }, false},
        {"speed level", [](CarSave& s) { s.levels.speed = 1; }, false},
        {"preset", [](CarSave& s) { s.look.colorPreset = 2; }, false},
    };
    for (const Case& c : cases) {
        CarSave other = base.Clone();
        c.apply(other);
        EXPECT_EQ(CarSave::IsSame(base, other), c.same) << c.change;
    }
}

TEST(CarSaveTest, PrizeCarWithOnlyAnIdRoundTripsThroughJson) {
    CarSave prize;
    engine::json::Read(R"({"id":"Car_9"})", prize);
    // CarSave has its own key names and order: it stores speedUpgradeLevel, and its lights are
    // frLightIndex and bkLightIndex where CarConfig writes frLightsIndex and bkLightsIndex. The
    // two texts are therefore not interchangeable.
    EXPECT_EQ(engine::json::Write(prize),
              R"({"id":"Car_9","speedUpgradeLevel":0,"accelerationUpgradeLevel":0,"powerUpgradeLevel":0,)"
              R"("handlingUpgradeLevel":0,"suspensionUpgradeLevel":0,"colorPreset":0,"colorHsv":{"x":0.0,"y":0.0,)"
              R"("z":0.0},"frBumperIndex":0,"bkBumperIndex":0,"skirtIndex":0,"hoodIndex":0,"frLightIndex":0,)"
              R"("bkLightIndex":0,"spoilerIndex":0,"exhaustIndex":0,"wheelId":""})");
}

}  // namespace
}  // namespace baton
