// The bowling event on real physics: pins built by the event's scene builder, knocked over by
// tipping them (each falls on its own: they stand 3 m apart and are 1.6 m tall), counted once they
// have settled, removed between attempts and made afresh for every round.
#include "stunts/bowling/BowlingController.h"

#include <set>

#include <glm/gtc/quaternion.hpp>

#include "stunts/bowling/BowlingEventBuilder.h"
#include "tests/stunts/targets/TargetEventFixture.h"

namespace baton::test {
namespace {

// Ten pins in a row across the lane, 3 m apart.
const std::string kTenPins = R"({"kind": "Bowling", "pins": [
    [-13.5, 0, 0], [-10.5, 0, 0], [-7.5, 0, 0], [-4.5, 0, 0], [-1.5, 0, 0],
    [1.5, 0, 0], [4.5, 0, 0], [7.5, 0, 0], [10.5, 0, 0], [13.5, 0, 0]]})";

class BowlingTest : public TargetEventTest {
protected:
    // Builds the event from the ten-pin JSON and starts it. The defaults of three rounds and two
    // attempts are what the expected "Attempt 2/2" text and the move to a second round rely on.
    BowlingController& StartTenPins(int rounds = 3, int attempts = 2) {
        BowlingController& rules = Build<BowlingController>(builder, kTenPins, rounds, attempts);
        Start(rules);
        return rules;
    }

    /// Sets `count` standing pins (from the first) toppling; they are still upright when scoring starts.
    static void Tip(BowlingController& rules, std::size_t count) {
        // The spin of 4 rad/s is about the x axis, along which the pins are lined up, so they fall
        // forwards or backwards and not into their neighbours. That keeps the number of fallen
        // pins equal to the count asked for.
        for (std::size_t i = 0; i < count; ++i) rules.Pins()[i]->SetAngularVelocity({4.0f, 0.0f, 0.0f});
    }

    BowlingEventBuilder builder;
};

TEST_F(BowlingTest, SecondAttemptAimsAtThePinsLeftAndTheRoundScoresEveryPinDown) {
    BowlingController& rules = StartTenPins();
    // pinsRB holds the hidden templates, while Pins() returns the visible copies that are played
    // and counted.
    for (const auto& pin : rules.pinsRB) EXPECT_FALSE(Shown(pin.Get())) << "templates hide";
    ASSERT_EQ(rules.Pins().size(), 10u);
    for (const auto& pin : rules.Pins()) {
        EXPECT_TRUE(Shown(pin.Get()));
        EXPECT_FALSE(BowlingController::IsDown(*pin));
    }

    Tip(rules, 7);
    Score(rules, "7/10");
    EXPECT_EQ(rules.Pins().size(), 3u) << "the pins down are removed at once";
    EXPECT_TRUE(log.Contains("Total 7"));
    ASSERT_TRUE(world.RunUntil([&] { return resets == 1; }, 4.0)) << "the car is respawned for attempt 2";
    // TryNum counts from 0, so 1 goes with "Attempt 2/2" on the display.
    EXPECT_EQ(rules.TryNum(), 1);
    EXPECT_FALSE(rules.ActiveMode());
    EXPECT_EQ(driver.Text("Root/RoundHud/Try"), "Attempt 2/2");

    // Three pins are left, at indices 0 to 2. Tipping two takes the first two, so this one is
    // still standing when the round ends, and its handle can show that it is destroyed and not
    // reused.
    const engine::Handle<engine::Rigidbody> leftover = rules.Pins()[2];
    Tip(rules, 2);
    // The score adds up over the round: 7 from the first attempt and 2 from this one make 9.
    Score(rules, "9/10");
    ASSERT_TRUE(ReachesRound(rules, 1));
    EXPECT_EQ(rules.RoundScoresList(), std::vector<int>{9});

    world.RunFrames(1);
    EXPECT_FALSE(leftover) << "what is left of a round goes when the next starts";
    ASSERT_EQ(rules.Pins().size(), 10u) << "a fresh set for round 2";
    // A set drops duplicates, so a size of 10 proves that ten different bodies were made.
    std::set<const engine::Rigidbody*> fresh;
    for (const auto& pin : rules.Pins()) {
        EXPECT_TRUE(Shown(pin.Get()));
        EXPECT_FALSE(BowlingController::IsDown(*pin));
        fresh.insert(pin.Get());
    }
    EXPECT_EQ(fresh.size(), 10u);
}

TEST_F(BowlingTest, AllPinsDownInTheFirstAttemptEndsTheRoundAtOnce) {
    BowlingController& rules = StartTenPins();
    Tip(rules, 10);
    Score(rules, "10/10");
    ASSERT_TRUE(ReachesRound(rules, 1));
    EXPECT_EQ(rules.RoundScoresList(), std::vector<int>{10});
    EXPECT_EQ(rules.TryNum(), 0) << "the second attempt is not played";
    // The "Total" line was logged in the first test after an attempt that left the round open; a
    // round that ends at once goes without it.
    EXPECT_FALSE(log.Contains("Total 10"));
}

TEST_F(BowlingTest, LastAttemptOfTheLastRoundEndsTheGameAndLaterTriggersAreIgnored) {
    // One round of one attempt, so the first score is also the last.
    BowlingController& rules = StartTenPins(1, 1);
    Tip(rules, 3);
    Score(rules, "3/10");
    ASSERT_TRUE(world.RunUntil([&] { return rules.GameOver(); }, 4.0));
    EXPECT_EQ(rules.RoundScoresList(), std::vector<int>{3});
    EXPECT_TRUE(log.Contains("Done 3"));
    // No respawn is asked for once the game is over, as there is no further attempt to drive.
    EXPECT_EQ(resets, 0);
    // A late trigger after the end must not start scoring again.
    rules.CalculateScores();
    EXPECT_FALSE(rules.ActiveMode());
}

TEST_F(BowlingTest, APinIsDownWhenItLeansMoreThanThreeDegreesOrLeftTheScene) {
    BowlingController& rules = StartTenPins();
    engine::Rigidbody& pin = *rules.Pins()[0];
    const glm::quat upright = pin.GetTransform().Rotation();
    struct Case {
        float leanDegrees;
        bool down;
    };
    // 2.9 and 3.2 degrees lie close on either side of the 3 degree limit without depending on
    // exact rounding.
    for (const Case& c : {Case{0.0f, false}, Case{2.9f, false}, Case{3.2f, true}, Case{45.0f, true}, Case{90.0f, true},
                          Case{180.0f, true}}) {
        // Each lean is applied to the saved upright rotation, so the cases do not add up.
        pin.GetTransform().SetRotation(glm::angleAxis(glm::radians(c.leanDegrees), glm::vec3(0, 0, 1)) * upright);
        EXPECT_EQ(BowlingController::IsDown(pin), c.down) << c.leanDegrees << " degrees";
    }
    // Standing the pin up again leaves its height as the one reason to count it as down.
    pin.GetTransform().SetRotation(upright);
    pin.GetTransform().SetPosition({0.0f, session->fallHeight - 1.0f, 0.0f});
    // At 40 m/s the pin is plainly still moving, yet it must count as settled, or the wait before
    // scoring would not end.
    pin.SetVelocity({0.0f, -40.0f, 0.0f});
    EXPECT_TRUE(BowlingController::IsDown(pin)) << "upright, but fallen off the scene";
    EXPECT_TRUE(BowlingController::HasSettled(pin)) << "it would fall for ever";
}

TEST_F(BowlingTest, AnEventWithoutPinsOrWithAMistypedFieldIsRefused) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Each case pairs an event with the path of the field to be blamed: an empty list, a missing
    // list, an unknown key beside valid pins, and a pin with two coordinates instead of three.
    for (const Case& c : {Case{R"({"kind": "Bowling", "pins": []})", "stunt.event.pins"},
                          Case{R"({"kind": "Bowling"})", "stunt.event.pins"},
                          Case{R"({"kind": "Bowling", "pins": [[0, 0, 0]], "pinz": {}})", "stunt.event.pinz"},
                          Case{R"({"kind": "Bowling", "pins": [[0, 0]]})", "stunt.event.pins[0]"}}) {
        EXPECT_EQ(RefusedField<BowlingController>(builder, c.json), c.field) << c.json;
    }
}

}  // namespace
}  // namespace baton::test
