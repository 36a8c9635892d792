// The long jump's measure and its touchdown sensor on a box car over flat ground, with the real
// physics.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/BoxCarBuilder.h"
#include "platform/vehicle/VehicleController.h"
#include "stunts/longjump/LongJumpController.h"
#include "stunts/longjump/LongJumpLandingTrigger.h"
#include "tests/support/TestWorld.h"

namespace baton::test {
namespace {

// Drop gives this layer to the sensor. The ground gets it only in the tests that expect a falling
// car to be reported.
constexpr int kFloorLayer = 6;

TEST(LongJumpDistance, OnlyTheWholeForwardMetresFromThePlatformCount) {
    engine::test::TestWorld world;
    engine::GameObject* platform = world.Scene().CreateObject("PlatformStart");
    platform->GetTransform().SetPosition({10.0f, 5.0f, 100.0f});
    // A quarter turn about y swings the platform's forward axis from +z to +x, so a measure taken
    // along a fixed world axis would fail.
    platform->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // The scale must not enter the distance: the first case is 41.9 m ahead, and dividing by 3
    // would give 13 instead of 41.
    platform->GetTransform().SetLocalScale({3.0f, 3.0f, 3.0f});
    auto* rules = world.Scene().CreateObject("Rules")->AddComponent<LongJumpController>();
    rules->platformStartTr = platform;
    // The platform faces +x: forward metres are x - 10.
    struct Case {
        glm::vec3 touchdown;
        int score;
        const char* why;
    };
    // Traced through x - 10: 51.9 gives 41.9 and scores 41, 30 gives 20 whatever the other two
    // coordinates are, and 4 gives -6, which is raised to 0. For 1e30 the result must be capped
    // before the conversion, because turning a float that doesn't fit into an int is undefined in
    // C++.
    const Case cases[] = {
        {{51.9f, 5.0f, 100.0f}, 41, "fractions are dropped"},
        {{30.0f, 5.0f, 160.0f}, 20, "a sideways offset does not count"},
        {{30.0f, -5.0f, 100.0f}, 20, "nor does the drop below the platform"},
        {{4.0f, 0.0f, 100.0f}, 0, "behind the platform scores nothing"},
        {{10.0f, 0.0f, 100.0f}, 0, "at the platform"},
        {{1e30f, 0.0f, 100.0f}, 2147483647, "out of range is the largest score, not an overflow"},
    };
    for (const Case& c : cases) EXPECT_EQ(rules->DistanceScore(c.touchdown), c.score) << c.why;
}

// Receives the sensor's reports.
class LandingRecorder : public StuntPointsController {
public:
    // A list and not a single position, so that a repeated report shows up as a second entry.
    std::vector<glm::vec3> landings;
    void Init(ResetCallback) override {}
    void CalculateScores() override {}
    void OnLanding(const glm::vec3& position) override { landings.push_back(position); }
    std::string LevelName() const override { return "Recorder"; }
};

class LandingSensorTest : public ::testing::Test {
protected:
    LandingSensorTest() {
        // The ground's layer is left alone here; each test decides whether it counts as floor.
        ground = &engine::BuildFlatGround(world.Scene(), "Ground", 200.0f, 400.0f);
        recorder = world.Scene().CreateObject("Rules")->AddComponent<LandingRecorder>();
    }

    // A box car `height` metres up (upside down when asked), moving forward at `speed`, with
    // the sensor fitted.
    engine::VehicleController& Drop(float height, float speed, bool upsideDown = false) {
        engine::VehicleController& car = engine::BuildBoxCar(world.Scene(), "Car", {0.0f, height, 0.0f});
        // Half a turn about the forward axis puts the car on its roof, so that its body meets the
        // ground and not its wheels.
        if (upsideDown) car.GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
        world.RunFrames(1);
        car.CachedRigidbody()->SetVelocity({0.0f, 0.0f, speed});
        // The sensor goes on last, while the car is still in the air; on a car standing on its
        // wheels it would report at once. Its fields are filled in before another frame runs.
        sensor = car.GetGameObject().AddComponent<LongJumpLandingTrigger>();
        sensor->stuntPointsController = recorder;
        sensor->floorLayer = kFloorLayer;
        return car;
    }

    // The pointers below refer to things made in this world's scene; the fixture does not delete
    // them.
    engine::test::TestWorld world;
    engine::GameObject* ground = nullptr;
    LandingRecorder* recorder = nullptr;
    LongJumpLandingTrigger* sensor = nullptr;
};

TEST_F(LandingSensorTest, AWheelTouchdownIsReportedOnceWhereItHappensAndStopsTheCarDead) {
    ground->SetLayer(kFloorLayer);
    engine::VehicleController& car = Drop(3.0f, 12.0f);
    ASSERT_TRUE(world.RunUntil([&] { return !recorder->landings.empty(); }, 3.0));
    const glm::vec3 touchdown = recorder->landings.front();
    EXPECT_NEAR(touchdown.z, car.GetTransform().Position().z, 0.3f) << "the car's position at that moment";
    // With earth gravity a fall of 3 m takes about 0.8 s, in which 12 m/s covers over 9 m. The
    // bound of 3 m leaves room for the wheels touching down earlier.
    EXPECT_GT(touchdown.z, 3.0f) << "it flew forward before touching down";
    world.RunFor(1.0);
    EXPECT_EQ(recorder->landings.size(), 1u) << "one report only";
    // Without the stop, a car at 12 m/s could roll some 12 m in this second.
    EXPECT_LT(glm::distance(car.GetTransform().Position(), touchdown), 1.0f) << "it stopped where it touched down";
}

TEST_F(LandingSensorTest, ABodyContactWithTheFloorIsReportedAndTheCarKeepsItsSpeed) {
    ground->SetLayer(kFloorLayer);
    engine::VehicleController& car = Drop(2.0f, 12.0f, true);
    ASSERT_TRUE(world.RunUntil([&] { return !recorder->landings.empty(); }, 3.0));
    // Half the starting speed is the bound, which allows for friction on the roof but not for a
    // dead stop.
    EXPECT_GT(car.CachedRigidbody()->Velocity().z, 6.0f) << "not stopped: it slides on on its roof";
}

TEST_F(LandingSensorTest, ABodyContactWithGroundOffTheFloorLayerIsNoTouchdown) {
    // The ground keeps its default layer here, while the sensor looks for kFloorLayer.
    engine::VehicleController& car = Drop(2.0f, 0.0f, true);
    world.RunFor(2.0);
    // This shows that the contact did take place, so the empty list means it was ignored and not
    // that the car was still falling.
    EXPECT_LT(car.GetTransform().Position().y, 1.5f) << "it lies on the ground";
    EXPECT_TRUE(recorder->landings.empty());
}

// The controls were taken away while the wheels still stood on the ramp: the touchdown is
// reported at once, at that spot.
TEST_F(LandingSensorTest, ACarStillOnItsWheelsIsReportedAtOnce) {
    // Drop is not used because it fits the sensor in mid-air; here the car must first come to rest
    // on its wheels, which the next second allows for.
    engine::VehicleController& car = engine::BuildBoxCar(world.Scene(), "Car", {0.0f, 1.0f, 0.0f});
    world.RunFor(1.0);
    const glm::vec3 resting = car.GetTransform().Position();
    sensor = car.GetGameObject().AddComponent<LongJumpLandingTrigger>();
    sensor->stuntPointsController = recorder;
    // A single frame has to be enough, as no new contact is coming to set the sensor off.
    world.RunFrames(1);
    ASSERT_EQ(recorder->landings.size(), 1u);
    EXPECT_LT(glm::distance(recorder->landings.front(), resting), 0.05f);
    EXPECT_TRUE(sensor->Used());
}

// Without a car to fit the sensor to, a jump cannot be measured: it scores 0 and the round
// goes on instead of waiting for a touchdown that never comes.
TEST(LongJumpRules, AJumpWithoutACarScoresNothingAndTheRoundEnds) {
    engine::test::TestWorld world;
    engine::LogCapture log;
    auto* rules = world.Scene().CreateObject("Rules")->AddComponent<LongJumpController>();
    rules->platformStartTr = world.Scene().CreateObject("PlatformStart");
    int resets = 0;
    rules->Init([&] { ++resets; });
    rules->CalculateScores();
    // The jump stays open after the call, which is what makes the next call a repeat within the
    // same jump.
    EXPECT_TRUE(rules->ActiveMode());
    rules->CalculateScores();
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "CalculateScores"), 2) << "both logged";
    // Round() counts from 0, so 1 means that the first round has ended and the second has begun.
    ASSERT_TRUE(world.RunUntil([&] { return rules->Round() == 1; }, 5.0));
    EXPECT_EQ(rules->RoundScoresList(), std::vector<int>{0});
    // A few more frames give a wrongly queued second reset the chance to show before the count is
    // checked.
    world.RunFrames(3);
    EXPECT_EQ(resets, 1) << "the second call during the jump was ignored: one round, one reset";
    EXPECT_FALSE(rules->ActiveMode());
}

}  // namespace
}  // namespace baton::test
