// Whole races of eight bots on tracks of the content, one of each kind of relay: everybody
// finishes, nobody stays stuck, resets stay rare, the legs are the ones the map's switch mode
// makes; and the setup refuses what the room cannot race.
#include "race/headless/HeadlessRace.h"

#include <gtest/gtest.h>

#include <string>

#include "data/ContentCatalogues.h"

namespace baton {
namespace {

// Runs complete races without a display through HeadlessRace and checks the report that comes
// back. Options go in, Prepare either accepts them or fills the error text, and Run then returns
// the order of the bots with their legs, plus a report for each leg. The relay test takes its map
// and expected legs from a parameter, while the other tests cover refused options and a race
// without rivals.
HeadlessRaceOptions Race(const std::string& mapId, int laps, int bots = 8) {
    HeadlessRaceOptions options;
    options.mapId = mapId;
    options.bots = bots;
    // One fixed seed, so that every race here is set up from the same starting point.
    options.seed = 11;
    options.lapsCount = laps;
    options.contentDir = ContentCatalogues::DefaultContentDir();
    return options;
}

struct RelayCase {
    std::string mapId;
    CarSwitchMode mode;
    int laps;
    /// Which legs the bots fly, for a race of `laps` laps.
    std::vector<bool> airplaneLegs;
};

class HeadlessRaceModeTest : public ::testing::TestWithParam<RelayCase> {};

// Run is reached only after Prepare has succeeded. The checks then go from the race as a whole to
// each bot, each of its legs and finally the leg reports.
TEST_P(HeadlessRaceModeTest, EightBotsFinishWithoutGettingStuckAndWithFewResets) {
    const RelayCase& c = GetParam();
    HeadlessRace race(Race(c.mapId, c.laps));
    std::string error;
    ASSERT_TRUE(race.Prepare(error)) << error;
    const HeadlessRaceResult result = race.Run();
    EXPECT_EQ(result.mode, c.mode);
    ASSERT_EQ(result.totalLegs, int(c.airplaneLegs.size()));
    ASSERT_EQ(result.order.size(), 8u);
    int resets = 0;
    float previousTotal = 0.0f;
    for (const HeadlessBotResult& bot : result.order) {
        EXPECT_TRUE(bot.finished) << bot.name;
        // Equal totals are allowed; only a bot listed after a slower one fails.
        EXPECT_GE(bot.totalTime, previousTotal) << bot.name << " is ranked by total time";
        previousTotal = bot.totalTime;
        // Must stop the test on a mismatch, because the loop below indexes the expected legs by
        // the bot's own leg count.
        ASSERT_EQ(bot.legs.size(), c.airplaneLegs.size());
        float sum = 0.0f;
        for (std::size_t leg = 0; leg < bot.legs.size(); ++leg) {
            EXPECT_TRUE(bot.legs[leg].completed) << bot.name << " leg " << leg + 1;
            EXPECT_EQ(bot.legs[leg].airplane, c.airplaneLegs[leg]) << bot.name << " leg " << leg + 1;
            EXPECT_LE(bot.legs[leg].longestStuck, HeadlessRace::kStuckLimit) << bot.name << " leg " << leg + 1;
            resets += bot.legs[leg].resets;
            sum += bot.legs[leg].seconds;
        }
        EXPECT_NEAR(bot.totalTime, sum, 0.01f) << bot.name << ": a finisher's total is the sum of his legs";
    }
    // An average over the field, not a limit for each bot: with 8 bots and 3 legs there are 24 bot
    // legs, so 23 resets pass and 24 fail.
    EXPECT_LT(double(resets) / (8.0 * result.totalLegs), 1.0) << "resets per bot per leg";
    for (const HeadlessLegReport& leg : result.legs) {
        EXPECT_TRUE(leg.stuck.empty());
        EXPECT_GE(leg.slowestSectionFrom, 0.0f) << "every leg was driven";
    }
}

// Two laps make three legs in each mode, and only the middle one is flown on the airplane map. The
// map id becomes the test's name, so it must be unique in this list and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(SwitchModes, HeadlessRaceModeTest,
                         ::testing::Values(RelayCase{"Harbor", CarSwitchMode::Teleport, 2, {false, false, false}},
                                           RelayCase{"Canyon", CarSwitchMode::ToWays, 2, {false, false, false}},
                                           RelayCase{"Airfield", CarSwitchMode::Airplane, 2, {false, true, false}}),
                         [](const auto& info) { return info.param.mapId; });

// Each refusal must name what was wrong, the id or the option, so a failure for some other reason
// does not pass. The bot counts 0 and 9 lie just outside the 1 and 8 that the other tests race
// with.
TEST(HeadlessRaceTest, TheRoomRefusesWhatItCannotRace) {
    struct Refusal {
        HeadlessRaceOptions options;
        std::string mentions;
    };
    HeadlessRaceOptions unknownCar = Race("Harbor", 1);
    unknownCar.carId = "NoSuchCar";
    const std::vector<Refusal> refusals{
        {Race("Nowhere", 1), "Nowhere"},  {unknownCar, "NoSuchCar"},      {Race("Harbor", 1, 0), "--bots"},
        {Race("Harbor", 1, 9), "--bots"}, {Race("Harbor", -1), "--laps"},
    };
    for (const Refusal& r : refusals) {
        HeadlessRace race(r.options);
        std::string error;
        EXPECT_FALSE(race.Prepare(error)) << r.mentions;
        EXPECT_NE(error.find(r.mentions), std::string::npos) << error;
    }
}

TEST(HeadlessRaceTest, OneBotAloneRacesAndWins) {
    HeadlessRaceOptions options = Race("Harbor", 1, 1);
    options.carId = "Hornet";
    HeadlessRace race(options);
    std::string error;
    ASSERT_TRUE(race.Prepare(error)) << error;
    const HeadlessRaceResult result = race.Run();
    ASSERT_EQ(result.order.size(), 1u);
    EXPECT_TRUE(result.order.front().finished);
    EXPECT_EQ(result.order.front().carId, "Hornet");
    EXPECT_GT(result.raceSeconds, HeadlessRace::kCountdownSeconds);
}

}  // namespace
}  // namespace baton
