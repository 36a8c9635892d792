// The car lab as a designer uses it: headless through its toolbar and tuning panel, and in a
// real window under Xvfb, where a picture of it with the tuning panel open is kept in
// build/artifacts/car-lab.png.
#include "app/devscenes/CarLabScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "data/ContentCatalogues.h"
#include "data/PlayerSave.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/render/Image.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VirtualDisplay.h"
#include "vehicles/tools/ConfiguratorHelper.h"
#include "vehicles/tools/TestSpawner.h"

namespace baton {
namespace {

namespace fs = std::filesystem;
using namespace engine::test;  // the virtual display's helpers

fs::path SourceDir() { return fs::path(BATON_TEST_SOURCE_DIR); }
fs::path BinaryDir() {
    // The environment variable wins over the path compiled in; set but empty, it counts as not
    // set.
    const char* env = std::getenv("BATON_BINARY_DIR");
    return env && *env ? fs::path(env) : fs::path(BATON_TEST_BINARY_DIR);
}
// Loads the lab as a registered scene, with the real content folder, before each test body. `lab`
// is filled by the scene's build function, so it is usable only after LoadScene has run it.
class CarLabSceneTest : public ::testing::Test {
protected:
    CarLabSceneTest() {
        // The audio and UI systems are shared by the whole process, so they are brought to a known
        // state before the scene is built.
        engine::AudioSystem::Instance().Reset();
        engine::ui::UiSystem::Instance().SetScreenSize({1280.0f, 720.0f});
        catalogues.Load(SourceDir() / "content");
        world.Scenes().RegisterScene("car-lab-test", [this](engine::Scene& scene) {
            lab = BuildCarLab(scene, catalogues, SourceDir() / "content");
        });
        world.Scenes().LoadScene("car-lab-test");
    }
    ~CarLabSceneTest() override { PlayerSave::ResetInstance(); }

    // Waits for both conditions, because the chosen index alone does not show that a car with a
    // controller is there. The result is false when the wait ends without them.
    bool CarReady(int index) {
        return world.RunUntilBackground(
            [&] { return lab.spawner->CurrentController() && lab.spawner->CurCarIndex() == index; });
    }

    engine::test::TestWorld world;
    ContentCatalogues catalogues;
    CarLab lab;
    engine::ui::UiDriver ui;
};

TEST_F(CarLabSceneTest, TheToolbarSwitchesCarsAndTogglesTheTuningPanel) {
    ASSERT_TRUE(CarReady(0));
    world.RunFrames(2);
    EXPECT_EQ(ui.Text("CarLab/CarName"), catalogues.carConfigSo.carConfigs[0].id);
    EXPECT_TRUE(ui.IsVisible("CarLab/Tuning/MaxFwrdSpeed/Slider"));
    ASSERT_TRUE(ui.Click("CarLab/Toolbar/Next"));
    ASSERT_TRUE(CarReady(1));
    world.RunFrames(2);
    EXPECT_EQ(ui.Text("CarLab/CarName"), catalogues.carConfigSo.carConfigs[1].id);
    // The panel starts open, so the first press hides it and the second one below brings it back.
    ASSERT_TRUE(ui.Click("CarLab/Toolbar/Tuning"));
    world.RunFrames(1);
    EXPECT_FALSE(ui.IsVisible("CarLab/Tuning/MaxFwrdSpeed/Slider"));
    ASSERT_TRUE(ui.Click("CarLab/Toolbar/Tuning"));
    world.RunFrames(1);
    EXPECT_TRUE(ui.IsVisible("CarLab/Tuning/MaxFwrdSpeed/Slider"));
}

TEST_F(CarLabSceneTest, TheCarDrivesAndSavesItsConfigurationFromTheToolbar) {
    ASSERT_TRUE(CarReady(0));
    lab.spawner->CurrentController()->SetThrottleInput(1.0f);  // the keyboard holds it at 0 otherwise
    world.RunFor(0.1);
    ASSERT_TRUE(ui.Click("CarLab/Toolbar/Save"));
    const fs::path file = world.DataPath() / "CarConfigs" / (catalogues.carConfigSo.carConfigs[0].id + ".cfg");
    EXPECT_TRUE(fs::exists(file));
    // Capturing starts before the click, so an error logged during the click itself is caught as
    // well as one from the frames that follow.
    engine::LogCapture log;
    ASSERT_TRUE(ui.Click("CarLab/Toolbar/Shot"));
    world.RunFrames(3);
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "nothing was rendered (no GPU)")) << "headless: no picture";
}

// Does not use the fixture: the game runs as a separate process, and the test sees only its exit
// code and the picture it wrote.
TEST(CarLabScreenshot, TheLabWithItsTuningPanelOpenInAWindowUnderXvfb) {
    if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    engine::test::TempDir data;
    const fs::path artifacts = BinaryDir() / "artifacts";
    fs::create_directories(artifacts);
    const fs::path png = artifacts / "car-lab.png";
    // A picture left by an earlier run would otherwise pass the checks even if this run wrote
    // none.
    fs::remove(png);
    const std::string game = Quoted(BinaryDir() / "app" / "baton") + " --scene car-lab --screenshot " + Quoted(png) +
                             " --frames 90 --size 1280x720 --data-dir " + Quoted(data.Path());
    ASSERT_EQ(RunShell(OnVirtualDisplay(game, data.Path())), 0);
    auto shot = engine::Image::Load(png);
    ASSERT_TRUE(shot);
    // The sampling columns below are fixed pixel positions that assume this width.
    ASSERT_EQ(shot->width, 1280);
    // The panel's cells down the left and right columns are dark blue-grey over the world;
    // the car in the middle shows its paint.
    auto panelLike = [](std::span<const std::uint8_t, 4> p) {
        // Dark, with more blue than red: (40, 50, 70) counts, while (120, 130, 140) fails on red
        // and (50, 50, 50) fails because blue does not exceed red.
        return p[0] < 90 && p[1] < 100 && p[2] > p[0] && p[2] < 150;
    };
    // Every fourth pixel is sampled in both directions. Each side strip gives 160 rows of 73
    // columns, 11680 samples, so the limit of 2000 asks for about a sixth of them; the middle
    // gives 160 by 120, 19200, and needs just over 200.
    int leftPanel = 0, rightPanel = 0, painted = 0;
    for (int y = 60; y < 700; y += 4) {
        for (int x = 10; x < 300; x += 4) leftPanel += panelLike(shot->At(x, y));
        for (int x = 980; x < 1270; x += 4) rightPanel += panelLike(shot->At(x, y));
        for (int x = 400; x < 880; x += 4) {
            auto p = shot->At(x, y);
            // The gap between the strongest and weakest channel measures how colourful a pixel is:
            // grey (120, 120, 120) gives 0, while red (200, 40, 40) gives 160 and is counted.
            painted += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 80;
        }
    }
    EXPECT_GT(leftPanel, 2000);
    EXPECT_GT(rightPanel, 2000);
    EXPECT_GT(painted, 200) << "the car stands in the middle";
}

}  // namespace
}  // namespace baton
