// The engine-sound feed on a box car driving on the flat test ground: what the generator is
// given every frame follows the engine sound model's rpm and gear as the car accelerates
// through its gears, with the pedal released for each gear change.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/EngineSoundGenerator.h"
#include "platform/vehicle/VehicleAudio.h"
#include "tests/support/vehicle/CarTestGround.h"
#include "vehicles/audio/EngineSoundFeed.h"

namespace baton {
namespace {

struct FedCar : engine::test::CarOnGround {
    FedCar() {
        engine::GameObject* sound = world.Scene().CreateObject("EngineSound", &car->GetGameObject());
        model = sound->AddComponent<engine::VehicleAudio>();
        generator = sound->AddComponent<engine::EngineSoundGenerator>();
        feed = sound->AddComponent<EngineSoundFeed>();
        world.RunFrames(2);  // the feed starts, then skips its first frame
    }
    const engine::EngineSoundInputs& In() const { return generator->Inputs(); }

    engine::VehicleAudio* model = nullptr;
    engine::EngineSoundGenerator* generator = nullptr;
    EngineSoundFeed* feed = nullptr;
};

class EngineSoundFeedTest : public ::testing::Test {
protected:
    EngineSoundFeedTest() { engine::AudioSystem::Instance().Reset(); }
    ~EngineSoundFeedTest() override { engine::AudioSystem::Instance().Reset(); }
};

TEST_F(EngineSoundFeedTest, AcceleratingThroughTheGearsFeedsTheModelsRpmAndMarksEachShift) {
    FedCar c;
    EXPECT_FLOAT_EQ(c.generator->Limits().maxRpm, c.model->maxRpm);
    EXPECT_FLOAT_EQ(c.generator->Limits().maxSpeed, c.car->MaxSpeed());
    EXPECT_EQ(c.generator->Cylinders(), 6);  // the box car weighs 1200 kg
    c.Drive(1.0f);
    std::vector<int> gears{c.car->CurGear()};
    std::vector<int> shifts;  // frames each gear change was marked for
    int framesSinceChange = 1000;
    for (int frame = 0; frame < 60 * 25 && c.car->CurGear() < 4; ++frame) {
        const int before = c.car->CurGear();
        c.world.RunFrames(1);
        const int gear = c.car->CurGear();
        framesSinceChange = gear != before ? 0 : framesSinceChange + 1;
        if (gears.empty() || gears.back() != gear) gears.push_back(gear);
        SCOPED_TRACE(frame);
        ASSERT_FLOAT_EQ(c.In().rpm, c.car->CurRpm() - c.model->ThrottleRpm());
        ASSERT_FLOAT_EQ(c.In().speed, c.car->Speed());
        ASSERT_FALSE(c.In().reversing);
        ASSERT_EQ(c.In().shifting, c.feed->Shifting());
        if (c.In().shifting) {
            if (framesSinceChange == 0) shifts.push_back(0);
            ++shifts.back();
            ASSERT_FALSE(c.In().gasPedalPressed) << "the pedal is released for the change";
        } else {
            ASSERT_TRUE(c.In().gasPedalPressed);
        }
        // A change is marked from the frame the gear changes, for 0.2 s (12 frames).
        if (gear > 1 && framesSinceChange < 11) {
            ASSERT_TRUE(c.In().shifting) << framesSinceChange;
        }
    }
    EXPECT_EQ(gears, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(shifts.size(), 4u);  // neutral to first, then three up-shifts
    shifts.pop_back();             // the last one has only begun
    for (int frames : shifts) EXPECT_NEAR(frames, 12, 1);
    EXPECT_GT(c.In().rpm, c.model->gearDownRpm - 200.0f);
}

TEST_F(EngineSoundFeedTest, ReversingDoublesTheSpeedAndAlwaysHoldsThePedal) {
    FedCar c;
    c.Drive(-1.0f);
    c.world.RunUntil([&] { return c.car->CurGear() == -1 && !c.feed->Shifting() && c.car->Speed() < -2.0f; }, 10.0);
    c.world.RunFrames(1);
    EXPECT_TRUE(c.In().reversing);
    EXPECT_FLOAT_EQ(c.In().speed, c.car->Speed() * -2.0f);
    EXPECT_GT(c.In().speed, 0.0f);
    EXPECT_TRUE(c.In().gasPedalPressed) << "a negative throttle counts as the pedal down";
    c.Drive(0.0f);
    c.world.RunFrames(1);
    EXPECT_FALSE(c.In().gasPedalPressed);
}

TEST_F(EngineSoundFeedTest, ACarWithTwoGeneratorsGetsNoFeed) {
    FedCar c;
    c.world.Scene().CreateObject("Second", &c.car->GetGameObject())->AddComponent<engine::EngineSoundGenerator>();
    EngineSoundFeed* feed =
        c.world.Scene().CreateObject("Feed", &c.car->GetGameObject())->AddComponent<EngineSoundFeed>();
    c.Drive(1.0f);
    c.world.RunFor(2.0);
    EXPECT_EQ(feed->Generator(), nullptr);
    EXPECT_GT(c.car->Speed(), 3.0f);
    // The first feed found its one generator before the second came; the new one fed nothing.
    auto* second = c.world.Scenes().Find("Second")->GetComponent<engine::EngineSoundGenerator>();
    EXPECT_FLOAT_EQ(second->Inputs().rpm, engine::EngineSoundInputs{}.rpm);
}

TEST_F(EngineSoundFeedTest, WithoutReleaseAtShiftTheGearIsTakenAtOnce) {
    FedCar c;
    c.feed->releaseGasAtShift = false;
    c.Drive(1.0f);
    bool everShifting = false;
    c.world.RunUntil(
        [&] {
            everShifting = everShifting || c.In().shifting;
            return c.car->CurGear() >= 3;
        },
        20.0);
    EXPECT_GE(c.car->CurGear(), 3);
    EXPECT_FALSE(everShifting);
}

}  // namespace
}  // namespace baton
