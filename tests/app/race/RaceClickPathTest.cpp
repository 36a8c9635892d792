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

#include "app/scenes/MainMenuScene.h"
#include "app/scenes/RaceScene.h"
#include "data/PlayerSave.h"
#include "platform/app/AppWindow.h"
#include "platform/app/Screenshot.h"
#include "platform/core/DataDir.h"
#include "platform/core/Loop.h"
#include "platform/core/SceneManager.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetPump.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiSystem.h"
#include "race/session/StandardNetGame.h"
#include "tests/support/TempDir.h"
#include "tests/support/net/ServerProcess.h"

namespace baton {
namespace {

namespace fs = std::filesystem;
using Phase = StandardNetGame::Phase;

fs::path ArtifactDir() { return fs::path(BATON_TEST_BINARY_DIR) / "artifacts"; }
constexpr const char* kShots[] = {"RaceMode.png", "MapSelectStandard.png", "RaceFinish.png", "RaceResults.png"};

// Window frames, each drawn and presented, the last one optionally kept as a picture; or, while
// the scripted driver does its laps, bare loop frames that draw nothing.
struct Frames {
    engine::AppWindow& window;
    engine::Loop& loop;
    engine::SceneManager& scenes;
    bool drawing = true;

    void Run(int n, const char* shot = nullptr) {
        for (int i = 0; i < n; ++i) {
            window.BeginFrame();
            loop.RunFrame(loop.FrameSeconds());
            if (shot != nullptr && i == n - 1) {
                glm::ivec2 size = window.DrawableSize();
                ASSERT_TRUE(engine::SaveScreenshot(ArtifactDir() / shot, size.x, size.y));
            }
            window.Present();
        }
    }
    /// Runs drawn frames until `done` holds, at most `frames` of them.
    bool Until(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Run(1);
        return done();
    }
    /// Runs undrawn frames (the world's renderer switched off) until `done` holds.
    bool Fast(const std::function<bool()>& done, int frames) {
        auto* renderer = scenes.FindObjectOfType<engine::RenderDriver>();
        if (renderer) renderer->SetEnabled(false);
        drawing = false;
        for (int i = 0; i < frames && !done(); ++i) loop.RunFrame(loop.FrameSeconds());
        drawing = true;
        if (renderer) renderer->SetEnabled(true);
        return done();
    }
};

Phase RacePhase() {
    StandardNetGame* race = StandardNetGame::Instance();
    return race ? race->CurrentPhase() : Phase::LoadingModels;
}

TEST(RaceClickPath, InnerFromTheLobbyToTheFinishAndBack) {
    if (std::getenv("BATON_RACE_XVFB_CHILD") == nullptr) GTEST_SKIP() << "run by RaceClickPath.UnderXvfb";
    engine::test::TempDir data;
    engine::SetDataDir(data.Path());
    fs::create_directories(ArtifactDir());
    server::test::ServerProcess server;
    auto& client = engine::net::NetClient::Shared();
    engine::net::NetClientSettings settings = client.Settings();
    settings.port = server.Port();
    client.SetSettings(settings);

    auto window = engine::AppWindow::Create("Baton", 1280, 720);
    ASSERT_TRUE(window);
    engine::ui::UiSystem::Instance().SetScreenSize(glm::vec2(window->DrawableSize()));
    engine::SceneManager scenes;
    engine::Loop loop(scenes);
    Frames frames{*window, loop, scenes};
    auto uiHook = loop.AddUiHook([&](float) {
        if (frames.drawing) window->DrawUi();
    });
    SceneContext context{fs::path(BATON_TEST_SOURCE_DIR) / "content", ""};
    context.raceRun.scriptedDriver = true;
    RegisterMenuScenes(scenes, context);
    RegisterRaceScenes(scenes, context);
    engine::ui::SpriteRegistry::Instance().LoadFolder(context.contentDir / "sprites");
    scenes.LoadScene(std::string(kMainMenuSceneName));
    engine::GameObject* pump = scenes.ActiveScene()->CreateObject("RoomServicePump");
    pump->AddComponent<engine::net::NetPump>();
    scenes.DontDestroyOnLoad(pump);
    engine::ui::UiDriver ui;

    frames.Run(30);
    ASSERT_TRUE(ui.Click("Menu/FirstCar/Panel/Select"));
    frames.Run(10);
    ASSERT_TRUE(ui.Click("Menu/Lobby/Panel/Race"));
    frames.Run(20, kShots[0]);
    ASSERT_TRUE(ui.Click("Menu/RaceMode/Panel/Standard"));
    ASSERT_TRUE(ui.Click("Menu/MapSelectStandard/Panel/Tracks/Harbor"));
    auto* start = ui.Find<engine::ui::Button>("Menu/MapSelectStandard/Panel/Start");
    ASSERT_TRUE(frames.Until([&] { return start->Interactable(); }, 600)) << "the lobby was not reached";
    frames.Run(10, kShots[1]);
    ASSERT_TRUE(ui.Click("Menu/MapSelectStandard/Panel/Start"));

    // Alone in the room: the track loads once the master stops holding the room open.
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

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(RaceClickPath, UnderXvfb) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    for (const char* shot : kShots) fs::remove(ArtifactDir() / shot);
    const std::string binary = (fs::path(BATON_TEST_BINARY_DIR) / "tests/app/race/test_race_app").string();
    const std::string cmd =
        "BATON_RACE_XVFB_CHILD=1 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1920x1080x24' '" + binary +
        "' --gtest_filter=RaceClickPath.InnerFromTheLobbyToTheFinishAndBack";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char* shot : kShots) {
        auto img = engine::Image::Load(ArtifactDir() / shot);
        ASSERT_TRUE(img.has_value()) << shot;
        EXPECT_EQ(img->width, 1280) << shot;
    }
}

}  // namespace
}  // namespace baton
