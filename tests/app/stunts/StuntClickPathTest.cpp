// The long jump in a real window under Xvfb, from a fresh profile, the way a new player goes:
// first car -> lobby -> race mode -> stunt events -> long jump -> the scripted driver's run-up ->
// the car in the air (build/artifacts/LongJump.png) -> the first jump's score on the screen ->
// the other two rounds -> the results window (build/artifacts/StuntResults.png) -> back in the
// lobby, paid.
//
// The outer test re-runs this binary under xvfb-run; the inner one does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/scenes/MainMenuScene.h"
#include "app/scenes/StuntScene.h"
#include "data/PlayerSave.h"
#include "platform/app/AppWindow.h"
#include "platform/app/Screenshot.h"
#include "platform/core/DataDir.h"
#include "platform/core/Loop.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDriver.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "stunts/session/StuntController.h"
#include "stunts/session/StuntPointsController.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/app/WindowFrames.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

// Two tests run in two processes. The inner one wires up the window, scene manager and loop
// itself, then alternates UI clicks with batches of frames, polling the stunt singletons to learn
// when the car has loaded, jumped, scored and finished. The outer one learns the outcome from the
// child's exit status and from the pictures named here, which the inner test saves by index: 0 in
// flight, 1 at the results.
constexpr const char* kShots[] = {"LongJump.png", "StuntResults.png"};

// Null until a stunt scene is running; the wait for loading checks for that, and the later waits
// rely on it having passed.
StuntPointsController* Rules() { return StuntPointsController::Instance(); }

// Null both without a session and while the session has no car yet.
engine::VehicleController* Car() {
    StuntController* session = StuntController::Instance();
    return session ? session->Car() : nullptr;
}
float CarHeight() { return Car() ? Car()->GetTransform().Position().y : 0.0f; }
// Without a car this reads 0, which the wait for the top of the flight accepts at once; the height
// check after the picture then fails, as the height reads 0 too.
float CarClimb() { return Car() ? Car()->CachedRigidbody()->Velocity().y : 0.0f; }

TEST(StuntClickPath, InnerFromTheLobbyThroughTheLongJumpAndBack) {
    // The variable is set only for the child process, so an ordinary run of the binary skips this
    // test instead of opening a window on the current display.
    if (std::getenv("BATON_STUNT_XVFB_CHILD") == nullptr) GTEST_SKIP() << "run by StuntClickPath.UnderXvfb";
    engine::test::TempDir data;
    // Pointed at an empty folder before any scene loads, so there is no stored profile and the
    // menu opens on the first-car choice.
    engine::SetDataDir(data.Path());
    fs::create_directories(ArtifactDir());
    auto window = engine::AppWindow::Create("Baton", 1280, 720);
    ASSERT_TRUE(window);
    engine::ui::UiSystem::Instance().SetScreenSize(glm::vec2(window->DrawableSize()));
    engine::SceneManager scenes;
    engine::Loop loop(scenes);
    Frames frames{*window, loop, scenes};
    // The returned subscription is kept in a local declared after the window and frames it refers
    // to, so it is destroyed before them.
    auto uiHook = loop.AddUiHook([&](float) {
        if (frames.drawing) window->DrawUi();
    });
    SceneContext context{fs::path(BATON_TEST_SOURCE_DIR) / "content", ""};
    // Set before the scenes are registered, since they receive the options through this context.
    context.raceRun.scriptedDriver = true;
    RegisterMenuScenes(scenes, context);
    RegisterStuntScenes(scenes, context);
    engine::ui::SpriteRegistry::Instance().LoadFolder(context.contentDir / "sprites");
    scenes.LoadScene(std::string(kMainMenuSceneName));
    engine::ui::UiDriver ui;

    frames.Run(30);
    ASSERT_TRUE(ui.Click("Menu/FirstCar/Panel/Select"));
    frames.Run(10);
    // Read after the first car is chosen, so the final check measures only what the event paid,
    // whatever a new profile starts with.
    const int moneyBefore = PlayerSave::Instance()->SoftMoney();
    ASSERT_TRUE(ui.Click("Menu/Lobby/Panel/Race"));
    frames.Run(10);
    ASSERT_TRUE(ui.Click("Menu/RaceMode/Panel/Stunt"));
    frames.Run(10);
    ASSERT_TRUE(ui.Click("Menu/MapSelectStunt/Panel/Tracks/Stunt_LongJump"));
    ASSERT_TRUE(ui.Click("Menu/MapSelectStunt/Panel/Start"));

    // The rules can exist before the car does, so both are awaited.
    ASSERT_TRUE(frames.Until([] { return Rules() && StuntController::Instance()->Car(); }, 1200))
        << "the long jump never loaded";
    frames.Run(30);  // the menu scene is unloaded behind the loading overlay
    EXPECT_EQ(ui.Text("Stunt/RoundHud/Round"), "Round 1/3");
    // The limit is 60 * 90 = 5400 frames, or 90 seconds at 60 frames a second.
    ASSERT_TRUE(frames.Fast([] { return Rules()->ActiveMode(); }, 60 * 90)) << "the run-up never ended";
    // The picture is taken at the top of the flight, the camera already pulling back.
    ASSERT_TRUE(frames.Until([] { return CarClimb() <= 0.0f; }, 120));
    frames.Run(1, kShots[0]);
    EXPECT_GT(CarHeight(), 4.0f) << "the picture shows the car in the air";

    // Waits for a score above 0, so a jump that scores nothing fails here after 600 frames.
    ASSERT_TRUE(frames.Fast([] { return Rules()->RoundTotal() > 0; }, 60 * 10)) << "the jump was never scored";
    frames.Run(5);
    const std::string score = ui.Text("Stunt/RoundHud/Result");
    EXPECT_EQ(score, std::to_string(Rules()->RoundTotal())) << "the first jump's score is on the screen";
    EXPECT_GT(std::stoi(score), 10);

    ASSERT_TRUE(frames.Fast([] { return Rules()->GameOver(); }, 60 * 240)) << "the event never ended";
    frames.Run(30, kShots[1]);
    const int total = Rules()->TotalScores();
    EXPECT_EQ(ui.Text("Stunt/StuntResults/Panel/Total"), std::to_string(total));
    ASSERT_TRUE(ui.Click("Stunt/StuntResults/Panel/Exit"));
    ASSERT_TRUE(frames.Until([&] { return ui.IsVisible("Menu/Lobby/Panel/Garage"); }, 600)) << "back in the lobby";
    // Each point pays 8: a total of 120 would add 960 to the money read earlier.
    EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), moneyBefore + 8 * total) << "paid for the jumps";
    PlayerSave::ResetInstance();
}

TEST(StuntClickPath, UnderXvfb) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    // Old pictures are removed first, so one left by an earlier run cannot pass for a new one.
    for (const char* shot : kShots) fs::remove(ArtifactDir() / shot);
    ASSERT_EQ(engine::test::RunTestsUnderXvfb(fs::path(BATON_TEST_BINARY_DIR) / "tests/app/stunts/test_stunt_app",
                                              "BATON_STUNT_XVFB_CHILD",
                                              "StuntClickPath.InnerFromTheLobbyThroughTheLongJumpAndBack"),
              0);
    // An exit status of 0 is not enough, because a skipped test also gives 0; the pictures prove
    // that the child played the event, and their width matches its window.
    for (const char* shot : kShots) {
        auto img = engine::Image::Load(ArtifactDir() / shot);
        ASSERT_TRUE(img.has_value()) << shot;
        EXPECT_EQ(img->width, 1280) << shot;
    }
}

}  // namespace
}  // namespace baton
