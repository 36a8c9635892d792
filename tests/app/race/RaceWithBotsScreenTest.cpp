// A player alone at an empty hour, in a real window under Xvfb: he picks Harbor and presses
// start, nobody comes, and within the fill wait plus 5 s he is on the track in a race with the
// bots a baton-bots fleet sent in. The picture of the start, the bots beside him, is kept in
// build/artifacts/RaceWithBots.png.
//
// The outer test re-runs this binary under xvfb-run; the inner one does the work.
#include <gtest/gtest.h>

#include "data/PlayerSave.h"
#include "platform/core/DataDir.h"
#include "platform/net/NetClient.h"
#include "platform/net/protocol/BotKeys.h"
#include "platform/render/Image.h"
#include "race/fleet/BotFill.h"
#include "tests/app/race/WindowFrames.h"
#include "tests/support/TempDir.h"
#include "tests/support/net/ServerProcess.h"

namespace baton {
namespace {

namespace fs = std::filesystem;
using Phase = StandardNetGame::Phase;

constexpr const char* kShot = "RaceWithBots.png";
// A small fleet: on a two-core machine running other suites beside this one, seven bot worlds
// loading the track at once are not all ready before the session's ready timeout.
constexpr int kFleet = 3;

int BotsInTheRoom() {
    const engine::net::NetRoom* room = engine::net::NetClient::Shared().CurrentRoom();
    int bots = 0;
    for (const engine::net::NetPlayer& p : room ? room->players : std::vector<engine::net::NetPlayer>{}) {
        const auto mark = p.properties.find(engine::net::kBotKey);
        bots += mark != p.properties.end() && mark->second.AsBool();
    }
    return bots;
}

TEST(RaceWithBotsScreen, InnerAlonePlayerIsInARaceWithBotsWithinTheFillWaitAndFiveSeconds) {
    if (std::getenv("BATON_RACE_XVFB_CHILD") == nullptr) GTEST_SKIP() << "run by RaceWithBotsScreen.UnderXvfb";
    engine::test::TempDir data;
    engine::SetDataDir(data.Path());
    fs::create_directories(ArtifactDir());
    server::test::ServerProcess server;
    server::test::ChildProcess bots(
        (fs::path(BATON_TEST_BINARY_DIR) / "app/baton-bots").string(),
        {"--server", "127.0.0.1:" + std::to_string(server.Port()), "--count", std::to_string(kFleet), "--content",
         (fs::path(BATON_TEST_SOURCE_DIR) / "content").string(), "--data-dir", (data.Path() / "bots").string()});
    ASSERT_EQ(bots.WaitForLog("Bot fleet of " + std::to_string(kFleet) + " bots"), 1) << bots.Log();
    GameWindow game;
    ASSERT_TRUE(game.Open(server.Port(), {}));
    Frames& frames = *game.frames;
    frames.realTime = true;  // the bots run on the wall clock
    ASSERT_TRUE(game.PickTrack("Harbor")) << "the track choice was not reached";
    ASSERT_TRUE(game.ui.Click("Menu/MapSelectStandard/Panel/Start"));
    const double pressed = engine::Time::TimeSeconds();

    // On the track once the master stops waiting: game time, which the frames keep level with
    // the wall clock (or behind it, on a loaded machine), so the fleet had at least that long.
    ASSERT_TRUE(frames.Until([] { return StandardNetGame::Instance() != nullptr; }, 60 * 60));
    const double entered = engine::Time::TimeSeconds() - pressed;
    EXPECT_LE(entered, BotFillSettings{}.fillWaitSeconds + 5.0) << "on the track " << entered << " s after start";
    ASSERT_TRUE(frames.Until([] { return RacePhase() == Phase::Racing; }, 60 * 60))
        << "the race never started: " << bots.Log();
    frames.Run(10, kShot);  // the start: the cars have stopped blinking and are barely off the grid
    EXPECT_GT(BotsInTheRoom(), 0) << "bots race with him: " << bots.Log();
    EXPECT_LE(BotsInTheRoom(), kFleet);
    PlayerSave::ResetInstance();
}

TEST(RaceWithBotsScreen, UnderXvfb) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    fs::remove(ArtifactDir() / kShot);
    ASSERT_EQ(RunUnderXvfb("RaceWithBotsScreen.Inner*"), 0);
    auto img = engine::Image::Load(ArtifactDir() / kShot);
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, 1280);
}

}  // namespace
}  // namespace baton
