// The menu camera moving to each window's spot.
#include "menus/framework/WindowCameraModule.h"

#include <glm/gtc/quaternion.hpp>

#include "tests/menus/framework/WindowFixture.h"

namespace baton::test {
namespace {

// Opens windows and checks that the camera travels to the spot configured for each, over several
// frames or in one jump. The constructor registers four windows, gives three of them a spot, and
// runs a frame so that the module is subscribed before a test opens anything. The actions of every
// spot write to one list, which therefore shows their order as well as their number.
class WindowCameraModuleTest : public WindowTest {
protected:
    WindowCameraModuleTest() {
        AddWindow(main, WindowID::Lobby, "Lobby");
        AddWindow(main, WindowID::Garage, "Garage");
        AddWindow(main, WindowID::CarShop, "Shop");
        AddWindow(main, WindowID::Settings, "Settings");
        main.Init({});
        module.windowManagers.push_back(&main);
        module.cam = camera;
        // The garage lies only along x and the shop only along z, so a single coordinate tells
        // which spot the camera is heading for.
        garageSpot->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        garageSpot->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        shopSpot->GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
        module.moveCameraOptions.Add(WindowID::Garage, Spot(garageSpot, false, "garage"));
        module.moveCameraOptions.Add(WindowID::CarShop, Spot(shopSpot, false, "shop"));
        // Shares the shop's target and differs only in being instant, so the two ways of arriving
        // can be compared at one position.
        module.moveCameraOptions.Add(WindowID::Settings, Spot(shopSpot, true, "settings"));
        world.RunFrames(1);  // the module subscribes when it starts
    }

    // The name is captured by value because the actions run long after this call has returned.
    MoveCameraOptions Spot(engine::GameObject* target, bool instant, const std::string& name) {
        MoveCameraOptions options;
        options.target = target;
        options.instant = instant;
        options.startAction.push_back([this, name] { actions.push_back("start " + name); });
        options.endAction.push_back([this, name] { actions.push_back("end " + name); });
        return options;
    }
    glm::vec3 CameraPosition() const { return camera->GetTransform().Position(); }

    // These initialisers run in declaration order and before the constructor body, which already
    // uses all of the objects.
    WindowManager& main = AddManager("Main");
    engine::GameObject* camera = world.Scene().CreateObject("Camera", nullptr);
    engine::GameObject* garageSpot = world.Scene().CreateObject("GarageSpot", nullptr);
    engine::GameObject* shopSpot = world.Scene().CreateObject("ShopSpot", nullptr);
    WindowCameraModule& module =
        *world.Scene().CreateObject("CameraModule", nullptr)->AddComponent<WindowCameraModule>();
    std::vector<std::string> actions;
};

TEST_F(WindowCameraModuleTest, WindowWithoutSpotLeavesTheCameraStill) {
    main.Open(WindowID::Lobby, true);
    world.RunFrames(30);
    EXPECT_EQ(CameraPosition(), glm::vec3(0.0f));
    EXPECT_EQ(module.prevOption, nullptr);
    EXPECT_TRUE(actions.empty());
}

TEST_F(WindowCameraModuleTest, AnimatedMoveSettlesExactlyOnTheSpotInAboutAThirdOfASecond) {
    main.Open(WindowID::Garage, true);
    EXPECT_GT(CameraPosition().x, 0.0f);  // the first step runs at once
    world.RunFrames(18);                  // speed 3 at 1/60 s: t reaches 1 on the 20th step
    // Opening made step 1 and the frames made 18 more, so t is 19 * 3 / 60 = 0.95 and the move is
    // still under way.
    EXPECT_TRUE(module.IsMoving());
    EXPECT_TRUE(actions.empty());
    world.RunFrames(3);
    EXPECT_EQ(CameraPosition(), glm::vec3(10.0f, 0.0f, 0.0f));
    const glm::quat target = garageSpot->GetTransform().Rotation();
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(camera->GetTransform().Rotation(), target)), 1.0f, 1e-5f);
    // Start actions run on arrival, not on departure: the list was still empty while the camera
    // was moving.
    EXPECT_EQ(actions, std::vector<std::string>{"start garage"});
    EXPECT_FALSE(module.IsMoving());
}

TEST_F(WindowCameraModuleTest, InstantSpotJumpsAndRunsItsStartActionsAtOnce) {
    main.Open(WindowID::Settings, true);
    EXPECT_EQ(CameraPosition(), glm::vec3(0.0f, 0.0f, 20.0f));
    EXPECT_EQ(actions, std::vector<std::string>{"start settings"});
}

TEST_F(WindowCameraModuleTest, OpeningMidMoveStopsItRunsItsEndActionsAndStartsFromThePresentPose) {
    main.Open(WindowID::Garage, true);
    world.RunFrames(5);
    const glm::vec3 midway = CameraPosition();
    ASSERT_GT(midway.x, 0.0f);
    ASSERT_LT(midway.x, 10.0f);
    main.Open(WindowID::CarShop, true);
    EXPECT_EQ(actions, std::vector<std::string>{"end garage"});  // the stopped move never starts
    EXPECT_LT(CameraPosition().x, midway.x);                     // heading for the shop from where it was
    EXPECT_GT(CameraPosition().z, 0.0f);
    // A new move needs its own 20 steps. The one made on opening and these 25 cover them.
    world.RunFrames(25);
    EXPECT_EQ(CameraPosition(), glm::vec3(0.0f, 0.0f, 20.0f));
    EXPECT_EQ(actions, (std::vector<std::string>{"end garage", "start shop"}));
}

}  // namespace
}  // namespace baton::test
