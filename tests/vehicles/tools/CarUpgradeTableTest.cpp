// What the garage's upgrades do on the road, measured the way `baton-tool car-test`
// measures them, for every car of the catalogue: each upgrade at level 3 improves its
// own figures by a clear margin and costs none of the others more than 5 %. And the
// brakes: a car's brake force and tyres show in its stopping distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/ContentCatalogues.h"
#include "vehicles/tools/CarTestBench.h"

namespace baton {
namespace {

constexpr float kKmh100 = 100.0f / 3.6f;

const ContentCatalogues& Catalogues() {
    static ContentCatalogues catalogues;
    const char* source = std::getenv("BATON_SOURCE_DIR");
    static const int failed = catalogues.Load(std::filesystem::path(source ? source : ".") / "content");
    EXPECT_EQ(failed, 0);
    return catalogues;
}

/// The four figures as gains: positive is better (quicker, faster, shorter, grippier).
struct Gains {
    float topSpeed, zeroTo100, braking, lateral;
};

Gains Compare(const CarTestFigures& base, const CarTestFigures& up) {
    return {up.topSpeed / base.topSpeed - 1.0f, 1.0f - *up.zeroTo100 / *base.zeroTo100,
            1.0f - up.brake100To0 / base.brake100To0, up.lateralGAt20 / base.lateralGAt20 - 1.0f};
}

struct Upgrade {
    const char* name;
    int CarUpgradeLevels::*level;
    /// The smallest gain of each figure: the upgrade's own by a clear margin, -5 % for the rest.
    Gains least;
};

constexpr float kKept = -0.05f;

const Upgrade kUpgrades[] = {
    {"speed", &CarUpgradeLevels::speed, {0.30f, kKept, kKept, kKept}},
    {"acceleration", &CarUpgradeLevels::acceleration, {kKept, 0.05f, kKept, kKept}},
    {"power", &CarUpgradeLevels::power, {kKept, 0.05f, kKept, kKept}},
    // Grip and brake force grow together, so the car also stops shorter.
    {"handling", &CarUpgradeLevels::handling, {kKept, kKept, 0.05f, 0.20f}},
};

class EveryContentCar : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryContentCar, EachUpgradeAtLevelThreeImprovesItsOwnFiguresAndCostsNoOtherMoreThanFivePercent) {
    const CarConfig* car = Catalogues().carConfigSo.Find(GetParam());
    ASSERT_NE(car, nullptr);
    const CarTestFigures base = CarTestBench::Run(*car);
    ASSERT_TRUE(base.zeroTo100.has_value());
    for (const Upgrade& u : kUpgrades) {
        SCOPED_TRACE(u.name);
        CarConfig upgraded = car->Clone();
        upgraded.levels.*u.level = 3;
        const CarTestFigures up = CarTestBench::Run(upgraded);
        ASSERT_TRUE(up.zeroTo100.has_value());
        const Gains g = Compare(base, up);
        EXPECT_GE(g.topSpeed, u.least.topSpeed) << "top speed " << base.topSpeed << " -> " << up.topSpeed;
        EXPECT_GE(g.zeroTo100, u.least.zeroTo100) << "0-100 " << *base.zeroTo100 << " -> " << *up.zeroTo100;
        EXPECT_GE(g.braking, u.least.braking) << "braking " << base.brake100To0 << " -> " << up.brake100To0;
        EXPECT_GE(g.lateral, u.least.lateral) << "lateral " << base.lateralGAt20 << " -> " << up.lateralGAt20;
    }
}

TEST_P(EveryContentCar, StopsFrom100LikeARoadCar) {
    const float metres = CarTestBench::BrakeDistance(*Catalogues().carConfigSo.Find(GetParam()), kKmh100);
    // 1.0 g to 1.3 g: road tyres on dry asphalt, sports tyres at the top.
    EXPECT_GT(metres, 30.0f);
    EXPECT_LT(metres, 41.0f);
}

std::vector<std::string> CarIds() {
    std::vector<std::string> ids;
    for (const CarConfig& c : Catalogues().carConfigSo.carConfigs) ids.push_back(c.id);
    return ids;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryContentCar, ::testing::ValuesIn(CarIds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(CarBraking, TheBrakesAndTheTyresBothShowInTheStoppingDistance) {
    const CarConfig& car = *Catalogues().carConfigSo.Find("Hornet");
    const float base = CarTestBench::BrakeDistance(car, kKmh100);
    CarConfig weakBrakes = car.Clone();
    weakBrakes.tuning.maxBrakeForce *= 0.6f;
    CarConfig slipperyTyres = car.Clone();
    slipperyTyres.tuning.tireFriction *= 0.6f;
    CarConfig heavier = car.Clone();
    heavier.mass *= 1.3f;
    // Weaker brakes, less grip or more mass for the same brakes: each stops clearly later.
    for (const CarConfig* c : {&weakBrakes, &slipperyTyres, &heavier})
        EXPECT_GT(CarTestBench::BrakeDistance(*c, kKmh100), 1.15f * base);
}

TEST(CarBraking, TheCataloguesCarsStopInDistancesOfTheirOwn) {
    float shortest = 1e9f, longest = 0.0f;
    for (const CarConfig& c : Catalogues().carConfigSo.carConfigs) {
        const float metres = CarTestBench::BrakeDistance(c, kKmh100);
        shortest = std::min(shortest, metres);
        longest = std::max(longest, metres);
    }
    EXPECT_GT(longest - shortest, 5.0f) << "brakes, tyres and mass differ, so must the figures";
}

}  // namespace
}  // namespace baton
