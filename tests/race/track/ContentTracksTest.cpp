// Every online map's track, built headless: its places lie on the road, the road
// has no gap along the centre line, and a mid car driven along it makes a leg in
// a relay-sized time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Collider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "race/track/RoadFrames.h"
#include "tests/race/track/TrackTestSupport.h"
#include "vehicles/track/FinishTrigger.h"

namespace baton::test {
namespace {

constexpr float kWorldBound = 1500.0f;  // single-precision physics stays exact enough within this, metres

// The parameter is a map id. Each test builds that map's track in a TrackWorld of its own and
// questions it with rays and sweeps through the physics world, so no test sees objects moved by
// another.
class ContentTrack : public ::testing::TestWithParam<std::string> {
protected:
    static engine::PhysicsWorld& Physics(TrackWorld& t) { return engine::PhysicsScene::WorldOf(t.world.Scene()); }

    // The collider straight below `point`, looked for from `above` metres higher.
    static std::optional<engine::PhysicsHit> Below(TrackWorld& t, const glm::vec3& point, float above, float reach) {
        // The ray is as long as the climb plus `reach`, so it ends `reach` metres under the point.
        // With 6 and 2 it starts 6 m above and is 8 m long, and it reports the first collider on
        // the way down.
        return Physics(t).Raycast(point + glm::vec3(0, above, 0), glm::vec3(0, -1, 0), above + reach);
    }
};

TEST(ContentTracks, EveryOnlineMapHasATrackAndEveryTrackIsAnOnlineMap) {
    std::vector<std::string> online = OnlineMapIds();
    ASSERT_EQ(online.size(), 5u);
    std::set<std::string> files;
    // Files whose names start with "Stunt_" are tracks of maps that are not online, so they are
    // left out of the comparison.
    for (const auto& entry : std::filesystem::directory_iterator(ContentDir() / "tracks"))
        if (entry.path().extension() == ".json" && !entry.path().stem().string().starts_with("Stunt_"))
            files.insert(entry.path().stem().string());
    // Comparing whole sets works both ways: a map without a file and a file without a map both
    // fail.
    EXPECT_EQ(files, std::set<std::string>(online.begin(), online.end()));
    std::set<CarSwitchMode> modes;
    for (const auto& id : online) modes.insert(MapOf(id).carSwitchMode);
    EXPECT_EQ(modes.size(), 3u) << "Teleport, ToWays and Airplane maps all have tracks";
}

TEST_P(ContentTrack, LoadsAndBuildsWithEverythingARaceNeeds) {
    TrackWorld t(GetParam());
    ASSERT_TRUE(t.description) << GetParam();
    ASSERT_TRUE(t.built.Valid());
    EXPECT_EQ(t.description->mapId, GetParam());
    EXPECT_EQ(t.built.startTrigger->mode, FinishMode::Start);
    EXPECT_EQ(t.built.finishTrigger->mode, FinishMode::Finish);
    EXPECT_TRUE(t.built.startTrigger->spawnTransform);
    EXPECT_TRUE(t.built.finishTrigger->spawnTransform);
    EXPECT_GE(t.built.checkpoints.size(), 3u);
    EXPECT_FALSE(t.built.flags.empty());
    EXPECT_NE(t.built.exitController, nullptr);
    // Both sides are booleans: the route must be empty on maps of the other modes and filled on an
    // Airplane map.
    EXPECT_EQ(t.built.airplaneRoute.empty(), MapOf(GetParam()).carSwitchMode != CarSwitchMode::Airplane);
    for (const glm::vec3& p : t.built.centreLine) {
        ASSERT_LT(std::abs(p.x), kWorldBound);
        ASSERT_LT(std::abs(p.z), kWorldBound);
    }
    for (const glm::vec3& p : t.built.airplaneRoute) {
        EXPECT_LT(std::abs(p.x), kWorldBound);
        EXPECT_LT(std::abs(p.z), kWorldBound);
    }
}

// Which nodes are checked depends on the mode. Teleport checks the grid alone, ToWays adds the
// start and finish nodes, and Airplane ends up with the grid again.
TEST_P(ContentTrack, SpawnPointsAndCarSpawnNodesStandOnTheRoad) {
    TrackWorld t(GetParam());
    ASSERT_TRUE(t.built.Valid());
    std::vector<engine::GameObject*> nodes = t.built.spawnPoints;
    CarSwitchMode mode = MapOf(GetParam()).carSwitchMode;
    if (mode == CarSwitchMode::ToWays) nodes.push_back(t.built.startTrigger->spawnTransform.Get());
    if (mode != CarSwitchMode::Teleport) nodes.push_back(t.built.finishTrigger->spawnTransform.Get());
    // Removes the finish node that the line above has just added, so this must stay directly after
    // it; otherwise another node would go unchecked.
    if (mode == CarSwitchMode::Airplane) nodes.pop_back();  // the airplane starts in the air, checked below
    for (engine::GameObject* node : nodes) {
        glm::vec3 at = node->GetTransform().Position();
        // The ray starts at the node itself, so a node below the road surface does not find the
        // road under it either.
        auto hit = Physics(t).Raycast(at, glm::vec3(0, -1, 0), 1.0f);
        ASSERT_TRUE(hit) << node->Name() << " floats more than a metre above the ground";
        EXPECT_EQ(hit->collider, t.built.roadCollider) << node->Name();
        // The forward vector has length 1, so -0.3 means a nose pointing about 17 degrees
        // downwards.
        EXPECT_GT(node->GetTransform().Forward().y, -0.3f) << node->Name() << " is tipped over";
    }
}

TEST_P(ContentTrack, TheRoadRunsUnbrokenUnderTheWholeCentreLineAndAcrossIt) {
    TrackWorld t(GetParam());
    ASSERT_TRUE(t.built.Valid());
    const auto& line = t.built.centreLine;
    int gaps = 0, offHeight = 0;
    std::string firstGap;
    for (std::size_t i = 0; i < line.size(); ++i) {
        bool last = i + 1 == line.size();
        // The direction leads to the next sample, and on a closed loop the last sample wraps round
        // to the first. An open track has no next sample at its end, so the previous one is used
        // there.
        glm::vec3 along = last && !t.built.closedLoop ? line[i] - line[i - 1] : line[(i + 1) % line.size()] - line[i];
        // Up crossed with the direction of travel points right: heading +z gives +x. The result is
        // level even on a slope, so -4 and 4 are metres left and right of the line. Two equal
        // neighbouring samples would give no direction to normalize.
        glm::vec3 across = glm::normalize(glm::cross(glm::vec3(0, 1, 0), along));
        for (float side : {-4.0f, 0.0f, 4.0f}) {
            // From 6 m up the first thing met must be the road, close to the line's height:
            // ground or scenery poking through would be hit first.
            auto hit = Below(t, line[i] + across * side, 6.0f, 2.0f);
            if (!hit || hit->collider != t.built.roadCollider) {
                // Gaps are counted, but only the first is described, so a broken road gives one
                // readable failure instead of one for each sample.
                if (gaps++ == 0)
                    firstGap = "sample " + std::to_string(i) + " offset " + std::to_string(side) + " hits " +
                               (hit ? hit->collider->GetGameObject().Name() : std::string("nothing"));
                continue;
            }
            // Only the middle ray falls on the centre line itself, so only its hit is compared
            // with the line's height, to within 5 cm.
            if (side == 0.0f && std::abs(hit->point.y - line[i].y) > 0.05f) ++offHeight;
        }
    }
    EXPECT_EQ(gaps, 0) << "first at " << firstGap;
    EXPECT_EQ(offHeight, 0) << "the road surface lies off the centre line's height";
}

// The legs are driven one after another in the same track world. Each must take between 40 and 90
// seconds, so a track that is too short fails as well as one that is too long.
TEST_P(ContentTrack, AMidCarDrivesEachCarLegInARelayLegTime) {
    TrackWorld t(GetParam());
    ASSERT_TRUE(t.built.Valid());
    struct Leg {
        std::string name;
        engine::GameObject* from;
        FinishMode to;
    };
    // The front and the back of the grid, and on a two-way map the way back from the finish.
    std::vector<Leg> legs = {{"front of the grid", t.built.spawnPoints.front(), FinishMode::Finish},
                             {"back of the grid", t.built.spawnPoints.back(), FinishMode::Finish}};
    if (MapOf(GetParam()).carSwitchMode == CarSwitchMode::ToWays)
        legs.push_back({"finish to start", t.built.finishTrigger->spawnTransform.Get(), FinishMode::Start});
    for (const Leg& leg : legs) {
        LegResult r = DriveLeg(t, leg.from->GetTransform(), leg.to);
        // Stops the test at the first leg that fails, since the time of an unfinished leg says
        // nothing about the track.
        ASSERT_TRUE(r.reached) << leg.name << ": the car never reached the line; it stopped " << r.along
                               << " m along the line at (" << r.end.x << ", " << r.end.y << ", " << r.end.z << ")";
        EXPECT_GE(r.seconds, 40.0) << leg.name;
        EXPECT_LE(r.seconds, 90.0) << leg.name;
        std::string key = leg.name;
        // The key becomes an attribute name in GoogleTest's XML report, where spaces are not
        // allowed: "back of the grid" is recorded as "back_of_the_grid_seconds".
        std::replace(key.begin(), key.end(), ' ', '_');
        RecordProperty(key + "_seconds", std::to_string(r.seconds));
    }
}

// The map id becomes part of the test name, so ids may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Content, ContentTrack, ::testing::ValuesIn(OnlineMapIds()),
                         [](const auto& info) { return info.param; });

// Picks the maps by their mode, so a new online Airplane map gets the route test without a change
// here.
std::vector<std::string> AirplaneMapIds() {
    std::vector<std::string> ids;
    for (const std::string& id : OnlineMapIds())
        if (MapOf(id).carSwitchMode == CarSwitchMode::Airplane) ids.push_back(id);
    return ids;
}

// A suite of its own, so the route test runs for Airplane maps only. It inherits the ray helpers,
// while the tests written for ContentTrack stay with that suite.
class AirplaneTrack : public ContentTrack {};

TEST_P(AirplaneTrack, TheAirplaneRouteFliesClearFromTheFinishThroughTheStart) {
    TrackWorld t(GetParam());
    ASSERT_TRUE(t.built.Valid());
    const auto& route = t.built.airplaneRoute;
    // Two points make the first segment; the facing check below reads `route[1]`.
    ASSERT_GE(route.size(), 2u);
    const engine::Transform& spawn = t.built.finishTrigger->spawnTransform->GetTransform();
    EXPECT_LT(glm::length(route.front() - spawn.Position()), 0.01f) << "the route starts where the airplane appears";
    // 0.9 allows about 26 degrees between the airplane's nose and the first segment.
    EXPECT_GT(glm::dot(spawn.Forward(), glm::normalize(route[1] - route[0])), 0.9f) << "facing along it";
    bool throughStart = false;
    const engine::Transform& start = t.built.startTrigger->GetTransform();
    auto* gate = t.built.startTrigger->GetGameObject().GetComponent<engine::BoxCollider>();
    // Written as `i + 1 < size` because the size is unsigned and subtracting from it could wrap
    // round on an empty route.
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        glm::vec3 d = route[i + 1] - route[i];
        // A body of the airplane's size meets nothing solid on the way (triggers are skipped).
        EXPECT_FALSE(Physics(t).SphereCast(route[i], 3.0f, glm::normalize(d), glm::length(d)))
            << "segment " << i << " hits the ground or scenery";
        // Walks the segment in steps of a hundredth of its length, so the distance between samples
        // grows with the segment: 2 m apart on one of 200 m.
        for (float f = 0.0f; f <= 1.0f; f += 0.01f) {
            // In the start trigger's own space, with the collider's centre subtracted, the gate is
            // an upright box around the origin. Being inside then takes three comparisons with
            // half its size, however the gate is turned on the map.
            glm::vec3 local = start.InverseTransformPoint(route[i] + d * f) - gate->Center();
            glm::vec3 half = gate->Size() * 0.5f;
            // Once a sample has been inside, the flag stays true for the rest of the route.
            throughStart = throughStart ||
                           (std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z);
        }
    }
    EXPECT_TRUE(throughStart) << "the airplane must fly through the start line";
}

INSTANTIATE_TEST_SUITE_P(Content, AirplaneTrack, ::testing::ValuesIn(AirplaneMapIds()),
                         [](const auto& info) { return info.param; });

TEST(ContentTracks, TheFiveTracksDifferInLengthAndElevation) {
    struct Shape {
        std::string id;
        float length, rise;
    };
    std::vector<Shape> shapes;
    for (const std::string& id : OnlineMapIds()) {
        auto d = LoadTrackDescription(TrackDescriptionPath(ContentDir(), id));
        ASSERT_TRUE(d) << id;
        auto road = RoadFrames::Sample(d->centreLine, d->closed);
        ASSERT_TRUE(road);
        // The first frame replaces both start values, since heights lie far inside this range.
        float low = 1e9f, high = -1e9f;
        for (const RoadFrame& f : road->Frames()) {
            low = std::min(low, f.centre.y);
            high = std::max(high, f.centre.y);
        }
        shapes.push_back({id, road->Length(), high - low});
    }
    for (std::size_t a = 0; a < shapes.size(); ++a)
        for (std::size_t b = a + 1; b < shapes.size(); ++b) {
            // The length limit is relative and the rise limit absolute. Tracks of 3000 m and 3100
            // m differ by less than 150 m, so they would need more than 10 m between their rises
            // to pass.
            bool lengthDiffers = std::abs(shapes[a].length - shapes[b].length) > 0.05f * shapes[a].length;
            bool riseDiffers = std::abs(shapes[a].rise - shapes[b].rise) > 10.0f;
            EXPECT_TRUE(lengthDiffers || riseDiffers) << shapes[a].id << " and " << shapes[b].id << " are alike";
        }
}

}  // namespace
}  // namespace baton::test
