// The weakest car of the catalogue on the content's climbs: a car whose hull scraped the road
// stalled on the first long climb of Coastline and was reset to the checkpoint below the
// stall again and again, and the race never finished.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/ContentCatalogues.h"
#include "race/headless/HeadlessRace.h"
#include "race/track/RoadFrames.h"
#include "tests/race/track/TrackTestSupport.h"

namespace baton {
namespace {

// The grade every catalogue car is tested to climb from standstill (the catalogue model car
// tests of the vehicles).
constexpr float kTestedGrade = 10.0f;

// Least drive force per kilogram: the car that climbs worst.
std::string WeakestCar(const CarConfigSO& cars) {
    const CarConfig* weakest = nullptr;
    for (const CarConfig& car : cars.carConfigs)
        if (!weakest || car.tuning.maxDriveForce / car.mass < weakest->tuning.maxDriveForce / weakest->mass)
            weakest = &car;
    return weakest ? weakest->id : std::string();
}

TEST(WeakestCarRace, FinishesALapOfCoastlineWithoutBeingResetAgainAndAgain) {
    ContentCatalogues catalogues;
    ASSERT_EQ(catalogues.Load(ContentCatalogues::DefaultContentDir()), 0);
    HeadlessRaceOptions options;
    options.mapId = "Coastline";
    options.bots = 3;
    options.seed = 5;
    options.lapsCount = 1;
    options.carId = WeakestCar(catalogues.carConfigSo);
    options.contentDir = ContentCatalogues::DefaultContentDir();
    options.timeLimit = 600.0;
    HeadlessRace race(options);
    std::string error;
    ASSERT_TRUE(race.Prepare(error)) << error;
    const HeadlessRaceResult result = race.Run();
    ASSERT_EQ(result.order.size(), 3u);
    for (const HeadlessBotResult& bot : result.order) {
        EXPECT_TRUE(bot.finished) << bot.name << " in a " << options.carId;
        for (const HeadlessLeg& leg : bot.legs) EXPECT_LT(leg.resets, HeadlessRace::kResetsForStuck) << bot.name;
    }
    for (const HeadlessLegReport& leg : result.legs) EXPECT_TRUE(leg.stuck.empty());
}

TEST(ContentTrackClimbs, NoTrackClimbsSteeperThanTheCarsAreTestedOn) {
    // Relays of the ToWays kind drive every road in both directions: a descent counts too.
    const std::vector<std::string> maps = test::OnlineMapIds();
    ASSERT_FALSE(maps.empty());
    for (const std::string& mapId : maps) {
        auto track = LoadTrackDescription(TrackDescriptionPath(ContentCatalogues::DefaultContentDir(), mapId));
        ASSERT_TRUE(track) << mapId;
        auto frames = RoadFrames::Sample(track->centreLine, track->closed);
        ASSERT_TRUE(frames) << mapId;
        for (const RoadFrame& frame : frames->Frames())
            ASSERT_LT(std::abs(glm::degrees(std::asin(frame.forward.y))), kTestedGrade)
                << mapId << " at " << frame.along << " m";
    }
}

}  // namespace
}  // namespace baton
