// A race scene in a headless world, started on its own against a real baton-server: it enters
// a room alone, spawns the local car on the track's first slot, counts down and binds the car
// to the camera, the speedometer, the in-race buttons and the on-screen controls of the
// profile's control scheme, whose steering wheel turns as the player turns it.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <fstream>
#include <iterator>

#include "app/scenes/RaceScene.h"
#include "data/ContentCatalogues.h"
#include "data/PlayerSave.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/input/DeviceInput.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetPump.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleCamera.h"
#include "race/StandardGameInput.h"
#include "race/session/StandardNetGame.h"
#include "tests/app/race/GameProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"
#include "tests/support/net/ServerProcess.h"
#include "vehicles/gauges/SpeedometerAnalog.h"
#include "vehicles/input/IVehicle.h"
#include "vehicles/input/SteerWheelControlUI.h"
#include "vehicles/input/VehicleTouchInput.h"
#include "vehicles/network/MultiplayerCarController.h"

namespace baton::test {
namespace {

using Phase = StandardNetGame::Phase;

// Each test gets its own server process, a client pointed at that server's port and an empty
// world. A test that needs a particular control scheme stores the profile first, then calls Enter,
// which builds the scene and fills `parts`, and then steps the world until the session reaches the
// phase it wants. The screen size, the device input and the player profile are process-wide state,
// so the constructor sets the first two before any scene exists, and the destructor resets the
// input and the profile for the next test.
class RaceSceneTest : public ::testing::Test {
protected:
    RaceSceneTest() {
        engine::ui::UiSystem::Instance().SetScreenSize({1280.0f, 720.0f});
        engine::DeviceInput::SetMobile(true);
        catalogues.Load(SourceDir() / "content");
        engine::net::NetClientSettings settings;
        settings.port = server.Port();
        client.SetSettings(settings);
    }
    // The order matters: the scene's objects were built on `client`, and `world`, declared first,
    // would otherwise outlive it. They are destroyed while the client is still whole, and only
    // then is the connection closed.
    ~RaceSceneTest() override {
        world.Scene().DestroyAll();
        client.Disconnect();
        engine::DeviceInput::Reset();
        PlayerSave::ResetInstance();
    }

    /// A stored profile driving with `control`.
    void StoreProfile(ControlType control) {
        // Must run before Enter, as the on-screen controls follow the profile's scheme. A failed
        // ASSERT here leaves only this helper; the calling test runs on.
        PlayerSave::LoadPlayer();
        PlayerSave::Instance()->SetControlType(control);
        ASSERT_TRUE(PlayerSave::Instance()->SavePlayer());
    }

    // `catalogues` always comes from the source tree, so another `contentDir` changes only what
    // BuildRaceScene reads from that folder.
    void Enter(const std::string& mapId, const std::filesystem::path& contentDir = SourceDir() / "content") {
        parts = BuildRaceScene(world.Scene(), mapId, catalogues, contentDir, {}, client);
        world.Scene().CreateObject("Pump")->AddComponent<engine::net::NetPump>(client);
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to;
    // the server must also stand before the constructor body asks for its port.
    engine::test::TestWorld world;
    server::test::ServerProcess server;
    engine::net::NetClient client;
    ContentCatalogues catalogues;
    RaceSceneParts parts;
    engine::ui::UiDriver ui;
};

TEST_F(RaceSceneTest, ALonePlayerRacesOnTheTrackWithTheSteeringWheelHeChose) {
    StoreProfile(ControlType::SteeringWheel);
    Enter("Harbor");
    ASSERT_TRUE(parts.track.Valid());
    StandardNetGame& session = *parts.session;
    ASSERT_TRUE(world.RunUntilBackground([&] { return session.CurrentPhase() == Phase::CountingDown; }));
    EXPECT_EQ(ui.Text("Race/Hud/Countdown/Text"), "3");
    ASSERT_TRUE(world.RunUntilBackground([&] { return session.CurrentPhase() == Phase::Racing; }));
    EXPECT_FALSE(ui.IsVisible("Race/Hud/Countdown/Text"));

    MultiplayerCarController* car = session.LocalPlayerCar();
    ASSERT_NE(car, nullptr);
    const glm::vec3 slot = parts.track.spawnPoints.front()->GetTransform().Position();
    // The 2 m of slack allows for the car having settled or begun to move by the time the race
    // phase is seen.
    EXPECT_LT(glm::distance(car->GetTransform().Position(), slot), 2.0f) << "on the first slot of the grid";
    EXPECT_EQ(session.FollowCamera()->target.Get(), &car->GetGameObject());
    EXPECT_EQ(parts.hud.speedometer->Vehicle(), car->Vehicle());
    EXPECT_EQ(parts.hud.buttons->Target(), car);
    EXPECT_EQ(parts.hud.touchInput->Target(), car->Vehicle());
    EXPECT_TRUE(parts.hud.touchInput->IsInteractable());

    EXPECT_TRUE(ui.IsVisible("Race/Hud/Controls/Wheel/Wheel"));
    EXPECT_FALSE(ui.IsVisible("Race/Hud/Controls/Arrows/Left"));
    SteerWheelControlUI& wheel = *parts.hud.wheel;
    const SteerWheelGraphic& graphic = *wheel.wheelGraphic;
    // A quarter turn clockwise, from above the centre to its right, with the wheel held.
    ASSERT_TRUE(ui.Press("Race/Hud/Controls/Wheel/Wheel"));
    const glm::vec2 centre = wheel.SteerWheelButton->ScreenRect().Center();
    EXPECT_NEAR(graphic.MarkPosition().x, centre.x, 1.0f) << "the mark stands at the top";
    // Screen y grows downwards, so (0, -100) is a point 100 pixels above the centre.
    wheel.Press(centre + glm::vec2(0, -100));
    for (int i = 1; i <= 30; ++i) {
        // The pointer keeps to a circle of 100 pixels in steps of 3 degrees: i = 1 gives 87
        // degrees, just right of the top, and i = 30 gives 0 degrees, offset (100, 0). Clockwise
        // counts as negative, hence the -90 expected below.
        const float a = glm::radians(90.0f - 3.0f * static_cast<float>(i));
        wheel.Advance(1.0f / 60.0f, centre + 100.0f * glm::vec2(std::cos(a), -std::sin(a)));
    }
    EXPECT_NEAR(wheel.WheelAngle(), -90.0f, 0.5f);
    EXPECT_FLOAT_EQ(graphic.Angle(), wheel.WheelAngle()) << "the wheel graphic turns with the wheel";
    EXPECT_GT(graphic.MarkPosition().x, centre.x + 20.0f) << "the mark has gone round to the right";
    // The wheel was advanced by hand, outside the world's frames; the car's steering input is read
    // only after the world has stepped.
    world.RunFrames(2);
    EXPECT_GT(car->Vehicle()->SteerInput(), 0.2f) << "and the car steers right";
    ui.Release();
    world.RunFor(1.0);
    EXPECT_FLOAT_EQ(graphic.Angle(), 0.0f) << "released, it springs back";
}

// The track file lost a field: the scene says which, and the race still goes on without it.
TEST_F(RaceSceneTest, ATrackFileWithAMissingFieldIsReportedAndTheRaceGoesOn) {
    // A content folder of its own, with the models linked and the track file written anew, keeps
    // the source tree untouched.
    engine::test::TempDir content;
    std::filesystem::create_directories(content.Path() / "tracks");
    std::filesystem::create_directory_symlink(SourceDir() / "content/models", content.Path() / "models");
    std::ifstream in(SourceDir() / "content/tracks/Harbor.json");
    std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string::size_type at = json.find("\"spawnPoints\"");
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of the key with both quotes: 11 letters and 2 marks. Only the key's name
    // changes, so the file stays well-formed JSON.
    json.replace(at, 13, "\"spawnPointz\"");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Enter reads it.
    std::ofstream(content.Path() / "tracks/Harbor.json") << json;
    // Capturing starts before Enter because the track is read while the scene is being built.
    engine::LogCapture log;
    Enter("Harbor", content.Path());
    EXPECT_FALSE(parts.track.Valid());
    // The altered key ends in "z", so an echo of it could not satisfy this check.
    EXPECT_TRUE(log.Contains("spawnPoints")) << "the field is named";
    EXPECT_TRUE(log.Contains("Race scene Harbor: no usable track description"));
    EXPECT_TRUE(world.RunUntilBackground([&] { return parts.session->LocalPlayerCar() != nullptr; }));
    EXPECT_EQ(parts.session->CurrentPhase(), Phase::CountingDown);
}

}  // namespace
}  // namespace baton::test
