// Reading hand-written track files: a good file gives its description, and every
// kind of mistake a designer makes is refused with a log line naming the file and
// the exact field.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/LogCapture.h"
#include "race/track/RoadFrames.h"
#include "race/track/TrackDescription.h"
#include "tests/support/TempDir.h"

namespace baton {
namespace {

using nlohmann::json;

// A small but complete loop: a 200 x 120 m rounded rectangle.
json GoodTrack() {
    // Spawns go in pairs, one each side of the line: integer division gives i = 0 and 1 the same
    // distance, 10, then 16 for 2 and 3, up to 28 for 6 and 7, with offsets alternating between -3
    // and 3.
    json spawns = json::array();
    for (int i = 0; i < kTrackSpawnPoints; ++i)
        spawns.push_back({{"at", 10 + 6 * (i / 2)}, {"offset", i % 2 ? 3 : -3}});
    // The cases below edit this document by key and index, so four control points, eight spawns
    // and one checkpoint are part of what they rely on. Optional fields such as the start's
    // trigger height are left out on purpose for the defaults test.
    return {{"name", "Test Loop"},
            {"closed", true},
            {"centreLine",
             {{{"position", {0, 0, 0}}, {"width", 12}},
              {{"position", {0, 0, 200}}, {"width", 12}, {"banking", 4}},
              {{"position", {120, 5, 200}}, {"width", 14}},
              {{"position", {120, 0, 0}}, {"width", 12}}}},
            {"spawnPoints", spawns},
            {"start", {{"at", 40}, {"spawn", {{"at", 45}}}}},
            {"finish", {{"at", 300}, {"triggerHeight", 12}, {"spawn", {{"at", 310}, {"height", 0.8}}}}},
            {"checkpoints", {{{"at", 150}}}},
            {"terrain", {{"color", {0.3, 0.5, 0.2}}}},
            {"sky", {{"top", {0.3, 0.5, 0.9}}, {"horizon", {0.8, 0.9, 0.9}}}}};
}

// The document goes through text, so the parser reads it as it would a file's contents. The path
// supplies the map id and the name that log lines must carry.
std::optional<TrackDescription> Parse(const json& j) { return ParseTrackDescription(j.dump(), "tracks/Test.json"); }

TEST(TrackDescription, AGoodFileGivesItsDescriptionWithDefaultsForWhatItLeavesOut) {
    auto t = Parse(GoodTrack());
    ASSERT_TRUE(t);
    // The id comes from the file name in the path, not from the "name" field, which is checked
    // separately.
    EXPECT_EQ(t->mapId, "Test");
    EXPECT_EQ(t->name, "Test Loop");
    ASSERT_EQ(t->centreLine.size(), 4u);
    EXPECT_FLOAT_EQ(t->centreLine[1].banking, 4.0f);
    EXPECT_FLOAT_EQ(t->centreLine[2].width, 14.0f);
    ASSERT_EQ(t->spawnPoints.size(), 8u);
    EXPECT_FLOAT_EQ(t->spawnPoints[0].height, 0.8f) << "a car spawns a little above the road";
    // This is the finish's triggerHeight, not the 0.8 of its spawn. The start gives no trigger
    // height, so the next line sees the default of 8.
    EXPECT_FLOAT_EQ(t->finish.height, 12.0f);
    EXPECT_FLOAT_EQ(t->start.height, 8.0f);
    EXPECT_EQ(t->surface, RoadSurface::Asphalt);
    EXPECT_FALSE(t->water.present);
    EXPECT_TRUE(t->airplaneRoute.empty());
}

TEST(TrackDescription, AMissingOrWrongFieldIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* field;  // as the log line names it
        // A plain function pointer is enough because the lambdas capture nothing; each edits in
        // place the document it is handed.
        void (*breakIt)(json&);
    };
    // Each row makes one mistake in an otherwise good track, so a refusal can only come from that
    // field. A list that is too short is reported under the list's own name, a bad entry under its
    // index. The "spwan" row keeps the correct key beside the misspelt one, which shows that
    // unknown keys are refused rather than ignored.
    const Case cases[] = {
        {"centreLine", [](json& j) { j.erase("centreLine"); }},
        {"centreLine[2].width", [](json& j) { j["centreLine"][2].erase("width"); }},
        {"centreLine[1].width", [](json& j) { j["centreLine"][1]["width"] = "wide"; }},
        {"centreLine[0].position",
         [](json& j) {
             // Two numbers where a position needs three; the log names the whole position, not a
             // component.
             j["centreLine"][0]["position"] = {1, 2};
         }},
        {"centreLine[3].banking", [](json& j) { j["centreLine"][3]["banking"] = 80; }},
        {"centreLine", [](json& j) { j["centreLine"].erase(3); }},
        {"closed", [](json& j) { j["closed"] = "yes"; }},
        {"name", [](json& j) { j.erase("name"); }},
        {"spawnPoints", [](json& j) { j["spawnPoints"].erase(7); }},
        {"spawnPoints[4].at", [](json& j) { j["spawnPoints"][4].erase("at"); }},
        {"start.spawn", [](json& j) { j["start"].erase("spawn"); }},
        {"finish", [](json& j) { j.erase("finish"); }},
        {"finish.at", [](json& j) { j["finish"]["at"] = 5000; }},
        {"checkpoints[0].at", [](json& j) { j["checkpoints"][0]["at"] = 900; }},
        {"sky.top[0]",
         [](json& j) {
             // Here the component itself is named: the red value 2 is out of range, while the two
             // zeros are fine.
             j["sky"]["top"] = {2, 0, 0};
         }},
        {"terrain.color", [](json& j) { j["terrain"].erase("color"); }},
        {"kerbs[0].side",
         [](json& j) {
             j["kerbs"] = {{{"from", 0}, {"to", 20}, {"side", "Middle"}}};
         }},
        {"pushZones[0].force",
         [](json& j) {
             j["pushZones"] = {{{"at", 60}}};
         }},
        {"scatter[0].kind",
         [](json& j) {
             j["scatter"] = {{{"kind", "Tower"}, {"count", 3}, {"color", {0, 1, 0}}}};
         }},
        {"finish.spwan", [](json& j) { j["finish"]["spwan"] = j["finish"]["spawn"]; }},
        {"airplaneRoute",
         [](json& j) {
             // One waypoint makes no route, so the route as a whole is refused. The next case has
             // two and fails only on its second, which lies too far out.
             j["airplaneRoute"] = {{0, 50, 0}};
         }},
        {"airplaneRoute[1]",
         [](json& j) {
             j["airplaneRoute"] = {{0, 50, 0}, {0, 50, 2500}};
         }},
        {"centreLine[2].position",
         [](json& j) {
             j["centreLine"][2]["position"] = {1700, 0, 200};
         }},
    };
    for (const Case& c : cases) {
        // A fresh track for every case keeps one case's damage out of the next.
        json j = GoodTrack();
        c.breakIt(j);
        // The capture must exist before the parse, and a new one per case stops an earlier case's
        // line from satisfying this check.
        engine::LogCapture log;
        EXPECT_FALSE(Parse(j)) << c.field;
        // The closing quote matters: without it, a line about 'centreLine[2].width' would also
        // pass for 'centreLine'.
        EXPECT_TRUE(log.Contains(std::string("Track tracks/Test.json: field '") + c.field + "'")) << c.field;
    }
}

// A stunt track is one car on a run-up: with its stunt section it needs no grid and no lines,
// which a race track without one still does.
TEST(TrackDescription, AStuntSectionStandsInForTheGridAndTheLines) {
    json stunt = GoodTrack();
    for (const char* key : {"spawnPoints", "start", "finish", "checkpoints"}) stunt.erase(key);
    // Rounds and attempts are not given here, so the 3 and 2 expected below are defaults.
    stunt["stunt"] = {{"spawn", {{"position", {0, 0.4, 10}}}},
                      {"endTrigger", {{"position", {0, 10, 150}}, {"size", {30, 20, 2}}}},
                      {"blocks", {{{"name", "Ramp"}, {"position", {0, 2, 120}}, {"size", {12, 1, 19}}, {"pitch", 15}}}},
                      {"event", {{"kind", "LongJump"}, {"platformStart", {{"position", {0, 0, 130}}}}}}};
    auto t = Parse(stunt);
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->stunt);
    EXPECT_FALSE(t->hasGates);
    EXPECT_TRUE(t->spawnPoints.empty());
    EXPECT_EQ(t->stunt->rounds, 3);
    EXPECT_EQ(t->stunt->attempts, 2);
    ASSERT_EQ(t->stunt->blocks.size(), 1u);
    EXPECT_FLOAT_EQ(t->stunt->blocks[0].pitch, 15.0f);
    EXPECT_EQ(t->stunt->eventKind, "LongJump");
    // The event is held as JSON text, so it is parsed again to reach a nested value; index 2 is z.
    EXPECT_EQ(json::parse(t->stunt->eventJson)["platformStart"]["position"][2], 130) << "the event is kept whole";

    // Taking only the stunt section away leaves a track with neither grid nor stunt. The spawn
    // points are then required again, and their absence is what gets logged.
    json race = stunt;
    race.erase("stunt");
    engine::LogCapture log;
    EXPECT_FALSE(Parse(race));
    EXPECT_TRUE(log.Contains("field 'spawnPoints'"));
}

TEST(TrackDescription, AFileThatIsMissingOrNotJsonIsRefusedWithItsName) {
    engine::test::TempDir dir;
    engine::LogCapture log;
    EXPECT_FALSE(LoadTrackDescription(dir.Path() / "Nowhere.json"));
    EXPECT_TRUE(log.Contains("Nowhere.json: cannot read the file"));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the load reads the file. Keeping it in a named variable could leave the text unwritten at
    // that point.
    std::ofstream(dir.Path() / "Broken.json") << "{ \"name\": ";
    EXPECT_FALSE(LoadTrackDescription(dir.Path() / "Broken.json"));
    EXPECT_TRUE(log.Contains("Broken.json: not valid JSON"));
    std::ofstream(dir.Path() / "Good.json") << GoodTrack().dump(2);
    auto good = LoadTrackDescription(dir.Path() / "Good.json");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->mapId, "Good");
}

TEST(RoadFrames, PlacesAlongALoopWrapAndTheRoadTiltsWithItsBanking) {
    auto t = Parse(GoodTrack());
    ASSERT_TRUE(t);
    auto road = RoadFrames::Sample(t->centreLine, true);
    ASSERT_TRUE(road);
    // Five metres past the full length must be the same place as five metres from the start.
    EXPECT_NEAR(glm::length(road->At(road->Length() + 5.0f).centre - road->At(5.0f).centre), 0.0f, 0.01f);
    EXPECT_NEAR(road->At(0.0f).centre.x, 0.0f, 1e-3f) << "the line starts at its first control point";
    RoadFrame straight = road->At(100.0f);
    EXPECT_GT(straight.forward.z, 0.99f) << "the first straight heads along +z";
    EXPECT_GT(straight.right.x, 0.99f) << "x is to the right";
    // Halfway up the first straight the banking is near its 4 degrees: the left edge is higher.
    RoadFrame banked = road->At(185.0f);
    // Negative offsets lie to the left. The edges are 12 m apart, so a full 4 degrees would lift
    // the left one by about 0.84 m; the 0.3 m margin allows for banking that is still blending in.
    EXPECT_GT(banked.Point(-6.0f).y, banked.Point(6.0f).y + 0.3f);
    // A span whose start is greater than its end runs across the start of the loop: the last 10 m
    // and the first 10 m.
    TrackSpan overStart{road->Length() - 10.0f, 10.0f};
    EXPECT_TRUE(road->InSpan(overStart, 5.0f));
    EXPECT_FALSE(road->InSpan(overStart, 50.0f));
    // Twenty metres at 2 m spacing is ten gaps and so eleven rings; the tolerance allows one more
    // or fewer.
    EXPECT_NEAR(static_cast<float>(road->FramesIn(overStart).size()), 11.0f, 1.0f) << "20 m of 2 m rings";
}

}  // namespace
}  // namespace baton
