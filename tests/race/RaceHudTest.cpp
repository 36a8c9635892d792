// The race HUD's button bar and the exit path.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "race/StandardGameInput.h"
#include "tests/support/TestWorld.h"
#include "vehicles/track/ExitController.h"
#include "vehicles/track/FinishTrigger.h"
#include "vehicles/track/IExit.h"
#include "vehicles/track/IRaceCar.h"

namespace baton {
namespace {

struct CountingCar : engine::Component, IRaceCar {
    int resets = 0, cameraSwitches = 0;
    bool IsMine() const override { return true; }
    void UpdateResetTransform(engine::Transform&) override {}
    void OnLapFinish(FinishMode, engine::Transform&) override {}
    void ResetToCheckpoint() override { ++resets; }
    void SwitchCameraMode() override { ++cameraSwitches; }
};

struct CountingExit : IExit {
    int exits = 0;
    void Exit() override { ++exits; }
};

engine::ui::Button* MakeButton(engine::Scene& scene, const char* name) {
    return scene.CreateObject(name)->AddComponent<engine::ui::Button>();
}

// Calls the button's handler directly, so the tests need no pointer position or layout.
void Click(engine::ui::Button& b) { b.HandleClick({}); }

TEST(StandardGameInput, ButtonsReachTheCarAndTheSessionAndMissingOnesAreSkipped) {
    engine::test::TestWorld world;
    engine::Scene& scene = world.Scene();
    auto* hud = scene.CreateObject("Hud")->AddComponent<StandardGameInput>();
    auto* reset = MakeButton(scene, "Reset");
    auto* camera = MakeButton(scene, "Camera");
    auto* quit = MakeButton(scene, "Quit");
    hud->resetButton = reset;
    hud->switchCameraCodeButton = camera;
    hud->quitButton = quit;
    CountingExit exit;
    world.RunFrames(1);  // Start wires the buttons; no settings button, no window manager
    Click(*reset);       // no target yet: nothing to reset, nothing breaks
    Click(*quit);        // no exit interface yet
    auto* car = scene.CreateObject("Car")->AddComponent<CountingCar>();
    // The target and the exit are set after the buttons were wired, so the handlers must look them
    // up at each click. The two earlier clicks reached nothing, which is why each count below is
    // 1.
    hud->SetTarget(car);
    hud->exitInterface = &exit;
    Click(*reset);
    Click(*camera);
    Click(*quit);
    EXPECT_EQ(car->resets, 1);
    EXPECT_EQ(car->cameraSwitches, 1);
    EXPECT_EQ(exit.exits, 1);
    // From here `car` dangles and must not be used. The check goes through the HUD, which has to
    // notice by itself that its target was destroyed.
    scene.DestroyImmediate(&car->GetGameObject());
    Click(*reset);  // the car is gone: the target reads as none
    EXPECT_EQ(hud->Target(), nullptr);
}

TEST(ExitController, ReturnToLobbyLoadsTheMenuScene) {
    engine::test::TestWorld world;
    // The scene must be registered under this name first, as ReturnToLobby loads it by name.
    world.Scenes().RegisterScene("MainMenu", [](engine::Scene& s) { s.CreateObject("Menu"); });
    auto* exit = world.Scene().CreateObject("Exit")->AddComponent<ExitController>();
    exit->ReturnToLobby();
    // The new scene is checked after two frames, which gives the load time to take effect.
    world.RunFrames(2);
    // ASSERT stops the test here, so the next line never dereferences a null scene.
    ASSERT_NE(world.Scenes().ActiveScene(), nullptr);
    EXPECT_EQ(world.Scenes().ActiveScene()->Name(), "MainMenu");
}

}  // namespace
}  // namespace baton
