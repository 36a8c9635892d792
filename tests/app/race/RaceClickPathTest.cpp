// The whole loop in a real window under Xvfb, from a fresh profile, the way a new player goes:
// first car -> lobby -> race mode -> the standard track choice -> Harbor -> start (alone in the
// room) -> the race, the car driven along the track by the scripted driver -> the finish window
// -> the results -> back in the lobby, richer. Pictures of the race mode, the track choice, the
// finish and the results are kept in build/artifacts.
//
// The outer test re-runs this binary under xvfb-run; the inner one does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/PlayerSave.h"
#include "platform/core/DataDir.h"
#include "platform/render/Image.h"
#include "platform/ui/UiDriver.h"
#include "race/session/StandardNetGame.h"
#include "tests/app/race/WindowFrames.h"
#include "tests/support/TempDir.h"
#include "tests/support/net/ServerProcess.h"

namespace baton {
namespace {

namespace fs = std::filesystem;
using Phase = StandardNetGame::Phase;

constexpr const char* kShots[] = {"RaceMode.png", "MapSelectStandard.png", "RaceFinish.png", "RaceResults.png"};

TEST(RaceClickPath, InnerFromTheLobbyToTheFinishAndBack) {
    if (std::getenv("BATON_RACE_XVFB_CHILD") == nullptr) GTEST_SKIP() << "run by RaceClickPath.UnderXvfb";
    engine::test::TempDir data;
    engine::SetDataDir(data.Path());
    fs::create_directories(ArtifactDir());
    server::test::ServerProcess server;
    GameWindow game;
    RaceRunOptions run;
    run.scriptedDriver = true;
    ASSERT_TRUE(game.Open(server.Port(), run));
    Frames& frames = *game.frames;
    engine::ui::UiDriver& ui = game.ui;
    ASSERT_TRUE(game.PickTrack("Harbor", kShots[0], kShots[1])) << "the track choice was not reached";
    ASSERT_TRUE(ui.Click("Menu/MapSelectStandard/Panel/Start"));

    // Alone in the room with no bots to come: the track loads once the master stops holding it.
    ASSERT_TRUE(frames.Until([] { return RacePhase() == Phase::Racing; }, 3000));
    ASSERT_TRUE(frames.Fast([] { return RacePhase() == Phase::Finished; }, 60 * 60 * 20)) << "the race never ended";
    frames.Run(30, kShots[2]);
    EXPECT_TRUE(ui.IsVisible("Race/RaceFinish/Panel/Next"));
    EXPECT_EQ(ui.Text("Race/RaceFinish/Panel/Money"), "500") << "first of one on Harbor";
    ASSERT_TRUE(ui.Click("Race/RaceFinish/Panel/Next"));
    frames.Run(30, kShots[3]);
    EXPECT_EQ(ui.Text("Race/RaceResults/Panel/Place"), "1");
    ASSERT_TRUE(ui.Click("Race/RaceResults/Panel/Exit"));
    ASSERT_TRUE(frames.Until([&] { return ui.IsVisible("Menu/Lobby/Panel/Garage"); }, 600)) << "back in the lobby";
    EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), 500);
    EXPECT_TRUE(PlayerSave::Instance()->IsMapUnlocked("Canyon"));
    PlayerSave::ResetInstance();
}

TEST(RaceClickPath, UnderXvfb) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    for (const char* shot : kShots) fs::remove(ArtifactDir() / shot);
    ASSERT_EQ(RunUnderXvfb("RaceClickPath.InnerFromTheLobbyToTheFinishAndBack"), 0);
    for (const char* shot : kShots) {
        auto img = engine::Image::Load(ArtifactDir() / shot);
        ASSERT_TRUE(img.has_value()) << shot;
        EXPECT_EQ(img->width, 1280) << shot;
    }
}

}  // namespace
}  // namespace baton
