// The game's menu in a real window under Xvfb with Mesa's software renderer:
// from a fresh data folder to the first-car window, then the click path choose a
// car -> lobby -> garage -> put a second car in a garage place -> back, with a picture
// of the first-car window, the lobby and the garage. Each picture must show a
// lit, painted car standing on its stand (not the bare sky and ground). Then on to the
// race: race mode -> online track choice (against a room server on loopback) -> a track
// chosen with start ready -> start and cancel, keeping the race mode and track choice
// pictures in build/artifacts.
//
// The outer test re-runs this binary under xvfb-run; the inner one (which needs
// the display) does the work and is skipped when run on its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/scenes/MainMenuScene.h"
#include "data/CarSave.h"
#include "data/PlayerSave.h"
#include "platform/app/AppWindow.h"
#include "platform/app/Screenshot.h"
#include "platform/core/DataDir.h"
#include "platform/core/Loop.h"
#include "platform/core/SceneManager.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetPump.h"
#include "platform/render/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiSystem.h"
#include "tests/app/menu/MenuInWindow.h"
#include "tests/support/net/ServerProcess.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

fs::path ShotDir() { return fs::path(BATON_TEST_BINARY_DIR) / "menu-screenshots"; }
fs::path ArtifactDir() { return fs::path(BATON_TEST_BINARY_DIR) / "artifacts"; }
constexpr const char* kTrackChoiceShots[] = {"RaceMode.png", "MapSelectStandard.png"};

using Frames = test::MenuInWindow;

// The car on the stand: in the middle band of the picture some pixels are
// strongly coloured (paint) and some very dark (tyres), neither of which the
// grey stand, the sky or the ground has.
void ExpectPaintedCar(const char* shot) {
    auto img = engine::Image::Load(ShotDir() / shot);
    ASSERT_TRUE(img.has_value()) << shot;
    int painted = 0, dark = 0, distinct = 0;
    auto ref = img->At(img->width / 2, 2);
    for (int y = img->height / 4; y < img->height * 3 / 4; y += 2) {
        for (int x = img->width / 4; x < img->width * 3 / 4; x += 2) {
            auto p = img->At(x, y);
            int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
            painted += hi - lo > 70;
            dark += hi < 35;
            distinct += std::abs(p[0] - ref[0]) + std::abs(p[1] - ref[1]) + std::abs(p[2] - ref[2]) > 60;
        }
    }
    EXPECT_GT(painted, 150) << shot << ": paint";
    EXPECT_GT(dark, 20) << shot << ": tyres";
    EXPECT_GT(distinct, 2000) << shot << ": not blank";
}

// Lobby -> race mode -> the online track choice connected to a room server -> Harbor chosen
// and start ready -> the search popup -> cancel. The track's scene is a stand-in (no race is
// driven here), so start is not refused.
void TrackChoicePath(engine::SceneManager& scenes, Frames& frames, engine::ui::UiDriver& ui) {
    server::test::ServerProcess server;
    auto& client = engine::net::NetClient::Shared();
    engine::net::NetClientSettings settings = client.Settings();
    settings.port = server.Port();
    client.SetSettings(settings);
    engine::GameObject* pump = scenes.ActiveScene()->CreateObject("RoomServicePump");
    pump->AddComponent<engine::net::NetPump>();
    scenes.RegisterScene("Harbor", [](engine::Scene& s) { s.CreateObject("TrackStandIn"); });
    ASSERT_TRUE(ui.Click("Menu/Lobby/Panel/Race"));
    frames.Run(20, kTrackChoiceShots[0]);
    ASSERT_TRUE(ui.Click("Menu/RaceMode/Panel/Standard"));
    ASSERT_TRUE(ui.Click("Menu/MapSelectStandard/Panel/Tracks/Harbor"));
    auto* start = ui.Find<engine::ui::Button>("Menu/MapSelectStandard/Panel/Start");
    for (int i = 0; i < 500 && !start->Interactable(); ++i) frames.Run(1);
    ASSERT_TRUE(start->Interactable()) << "the room server's lobby was not reached";
    frames.Run(10, kTrackChoiceShots[1]);
    ASSERT_TRUE(ui.Click("Menu/MapSelectStandard/Panel/Start"));
    frames.Run(40, "MapSelectStandardSearching.png");
    ASSERT_TRUE(ui.Click("Menu/MapSelectStandard/WaitPopup/Dialog/Cancel"));
    frames.Run(5);
    EXPECT_TRUE(ui.IsVisible("Menu/MapSelectStandard/Panel/Start"));
    ASSERT_TRUE(ui.Click("Menu/MapSelectStandard/Panel/Back"));
    frames.Run(2);
    EXPECT_FALSE(client.IsConnected()) << "leaving the track choice disconnects";
}

TEST(MenuScreenshot, InnerClickPathInAWindow) {
    if (!test::InXvfbChild()) {
        GTEST_SKIP() << "run by MenuScreenshot.ClickPathUnderXvfb";
    }
    Frames frames(ShotDir());
    ASSERT_TRUE(frames.Ok());
    engine::SceneManager& scenes = frames.scenes;
    engine::ui::UiDriver ui;
    frames.Run(60, "first-car.png");
    EXPECT_TRUE(ui.IsVisible("Menu/FirstCar/Panel/Select"));
    ASSERT_TRUE(ui.Click("Menu/FirstCar/Panel/Next"));
    ASSERT_TRUE(ui.Click("Menu/FirstCar/Panel/Select"));
    frames.Run(60, "lobby.png");
    // A second car, as a prize would bring, so there is one to put in a place
    // (the equipped car is never offered for a place).
    auto player = PlayerSave::Instance();
    CarSave prize;
    prize.id = "Mule";
    prize.look.colorHsv = {0.55f, 0.2f, 0.0f};
    player->cars.push_back(prize);
    player->SavePlayer();
    ASSERT_TRUE(ui.Click("Menu/Lobby/Panel/Garage"));
    frames.Run(10);
    ASSERT_TRUE(ui.Click("Menu/Garage/Panel/Place1"));
    frames.Run(10);
    ASSERT_TRUE(ui.Click("Menu/GaragePicker/Panel/List/Content/Mule/Select"));
    ASSERT_TRUE(ui.Click("Menu/GaragePicker/Panel/Select"));
    frames.Run(60, "garage.png");
    EXPECT_EQ(player->favoriteCarIDs.at(1), "Mule");
    EXPECT_TRUE(ui.IsVisible("Menu/Garage/Panel/Place1"));
    ASSERT_TRUE(ui.Click("Menu/Garage/Panel/Back"));
    frames.Run(5);
    EXPECT_TRUE(ui.IsVisible("Menu/Lobby/Panel/Garage"));
    TrackChoicePath(scenes, frames, ui);
    PlayerSave::ResetInstance();
}

TEST(MenuScreenshot, ClickPathUnderXvfb) {
    if (!test::HaveXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    }
    fs::remove_all(ShotDir());
    ASSERT_EQ(test::RunUnderXvfb("MenuScreenshot.InnerClickPathInAWindow"), 0);
    for (const char* shot : {"first-car.png", "lobby.png", "garage.png"}) ExpectPaintedCar(shot);
    fs::create_directories(ArtifactDir());
    for (const char* shot : kTrackChoiceShots) {
        ASSERT_TRUE(engine::Image::Load(ShotDir() / shot).has_value()) << shot;
        fs::copy_file(ShotDir() / shot, ArtifactDir() / shot, fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace baton
