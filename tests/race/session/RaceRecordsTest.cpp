// Totals, penalties and the finishing order of the race records, and the checks a record from
// another client must pass.
#include "race/session/RaceRecords.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/json/JsonRecord.h"

namespace baton {
namespace {

// Checks how race records turn into totals and places, and which JSON records are accepted. A
// total is the sum of the leg times plus a penalty for each missing leg, so sorting by it puts a
// player with more legs done ahead of one who drove fewer legs quickly. The tests fill a
// RaceRecords made for five legs and compare totals and places.
PlayerGameData Laps(std::vector<float> laps, bool finished = false) {
    PlayerGameData d;
    d.lapsTime = std::move(laps);
    d.isFinished = finished;
    return d;
}

TEST(RaceRecordsTest, EveryMissingLegAddsTenThousandSeconds) {
    RaceRecords records(5);
    EXPECT_FLOAT_EQ(records.CalcTotalTime({10, 10, 20}), 20040.0f) << "3 of 5 entries and 40 s of driving";
    EXPECT_FLOAT_EQ(records.CalcTotalTime({60, 60, 60, 60, 60}), 300.0f);
    EXPECT_FLOAT_EQ(records.CalcTotalTime({}), 50000.0f);
    // The count of missing legs must stop at zero: with -1 missing, the total would be 6 - 10000 =
    // -9994 and would beat every real finisher.
    EXPECT_FLOAT_EQ(records.CalcTotalTime({1, 1, 1, 1, 1, 1}), 6.0f) << "more entries than legs: no penalty";
}

// The totals are 300, 500, 20040, 40005 and 50000. The records go in out of order, so the result
// cannot come from the order of insertion.
TEST(RaceRecordsTest, FinishersRankFirstThenTheUnfinishedByLegsDone) {
    RaceRecords records(5);
    records.Set("slowFinisher", Laps({100, 100, 100, 100, 100}, true));
    records.Set("threeLegs", Laps({10, 10, 20}));
    records.Set("fastFinisher", Laps({60, 60, 60, 60, 60}, true));
    records.Set("oneLeg", Laps({5}));
    records.Set("left", Laps({}));
    std::vector<std::string> order;
    for (const auto& [id, data] : records.SortedByPlaces()) order.push_back(id);
    EXPECT_EQ(order, (std::vector<std::string>{"fastFinisher", "slowFinisher", "threeLegs", "oneLeg", "left"}));
    EXPECT_EQ(records.PlaceOf("threeLegs"), 3);
    // Places start at 1, which leaves 0 to mean an unknown id.
    EXPECT_EQ(records.PlaceOf("nobody"), 0);
}

// At his finishing crossing the local record still lacks its last entry (one penalty): the
// ones who finished before rank ahead, a player with as many legs and a smaller sum too.
TEST(RaceRecordsTest, AtTheFinishingCrossingTheLocalRecordCarriesOnePenalty) {
    RaceRecords records(5);
    records.Set("me", Laps({50, 50, 50, 50}));
    records.Set("finishedEarlier", Laps({90, 90, 90, 90, 90}, true));
    records.Set("sameLegsFaster", Laps({40, 40, 40, 40}));
    records.Set("fewerLegs", Laps({10, 10, 10}));
    // 200 + 10000 = 10200 comes after 450 and 10160, but before 20030.
    EXPECT_EQ(records.PlaceOf("me"), 3);
}

TEST(RaceRecordsTest, ARecordRoundTripsThroughItsJsonForm) {
    PlayerGameData d = Laps({12.5f, 3.25f}, true);
    d.name = "Ann";
    d.level = 7;
    const std::string json = engine::json::Write(d);
    // Pins the field names and their order. Both lap times are exact in binary, so they survive
    // the trip through text unchanged.
    EXPECT_EQ(json, R"({"name":"Ann","isFinished":true,"lapsTime":[12.5,3.25],"level":7})");
    std::string error;
    auto back = RaceRecords::Parse(json, error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->lapsTime, d.lapsTime);
    EXPECT_EQ(back->name, "Ann");
}

TEST(RaceRecordsTest, RecordsThatCannotBeRankedAreRefused) {
    std::string tooMany = R"({"lapsTime":[)";
    // The `<=` writes one entry more than the limit, the smallest list that must be refused.
    for (size_t i = 0; i <= RaceRecords::kMaxLapEntries; ++i) tooMany += i ? ",1.0" : "1.0";
    tooMany += "]}";
    // 1e39 is a valid JSON number but lies beyond the range of a float, about 3.4e38.
    const std::string cases[] = {R"({"lapsTime":[1.0,-0.5]})", R"({"lapsTime":[1e39]})", R"({"level":"high"})",
                                 R"([1,2])", tooMany};
    for (const std::string& json : cases) {
        std::string error;
        EXPECT_FALSE(RaceRecords::Parse(json, error).has_value()) << json.substr(0, 40);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace baton
