// The bowling lane of content/tracks/Stunt_Bowling.json played on the real physics: a straight
// run knocks over most pins, the second attempt aims at the pins still standing, and the round
// scores every pin knocked over in it; the next round stands ten fresh pins.
#include "stunts/bowling/BowlingController.h"
#include "tests/app/stunts/TargetSceneFixture.h"

namespace baton::test {
namespace {

class BowlingScene : public TargetSceneTest {
protected:
    void Play(float aimX) {
        PlayAttempt(aimX, [this] { return rules->Pins().size(); });
    }

    /// The middle of the larger group of pins left, those on the left or those on the right.
    static float AimAtTheRest(const BowlingController::TargetList& pins) {
        float sum[2] = {0.0f, 0.0f};
        int count[2] = {0, 0};
        for (const auto& pin : pins) {
            const float x = pin->GetTransform().Position().x;
            sum[x > 0.0f] += x;
            ++count[x > 0.0f];
        }
        const int side = count[1] > count[0];
        return count[side] ? sum[side] / static_cast<float>(count[side]) : 0.0f;
    }

    BowlingController* rules = nullptr;
};

TEST_F(BowlingScene, AStraightRunKnocksOverMostPinsAndTheSecondAttemptTakesMoreOfTheRest) {
    Open("Stunt_Bowling");
    rules = dynamic_cast<BowlingController*>(parts.rules);
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(rules->Pins().size(), 10u);

    Play(0.0f);
    const int first = 10 - static_cast<int>(leftAtEnd);
    EXPECT_GE(first, 6) << "a run down the middle takes most pins";
    if (first == 10) {
        EXPECT_EQ(rules->RoundScoresList(), std::vector<int>{10}) << "a strike ends the round";
        return;
    }
    EXPECT_EQ(rules->TryNum(), 1);
    EXPECT_EQ(ResultText(), std::to_string(first) + "/10");

    Play(AimAtTheRest(rules->Pins()));
    ASSERT_EQ(rules->RoundScoresList().size(), 1u);
    const int total = rules->RoundScoresList()[0];
    EXPECT_EQ(total, 10 - static_cast<int>(leftAtEnd)) << "the round scores every pin down in it";
    EXPECT_GT(total, first) << "aimed at the pins left, the car takes some of them";
    EXPECT_EQ(ResultText(), std::to_string(total) + "/10");

    world.RunFrames(2);
    ASSERT_EQ(rules->Pins().size(), 10u) << "round 2 stands a fresh set";
    for (const auto& pin : rules->Pins()) EXPECT_FALSE(BowlingController::IsDown(*pin));
}

}  // namespace
}  // namespace baton::test
