// The game's own scenes with the game's own music: the menu starts a menu track, and a race
// started from there switches to a race track, where every car's engine is heard from the
// follow camera.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/MainMenuScene.h"
#include "app/scenes/RaceScene.h"
#include "data/ContentCatalogues.h"
#include "data/PlayerSave.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/EngineSoundGenerator.h"
#include "platform/core/Scene.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetPump.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleCamera.h"
#include "race/session/StandardNetGame.h"
#include "tests/support/TestWorld.h"
#include "tests/support/net/ServerProcess.h"
#include "vehicles/audio/MusicController.h"
#include "vehicles/network/MultiplayerCarController.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

// BATON_TEST_SOURCE_DIR is set by the build, so the content is found whatever directory the test
// is run from.
fs::path Content() { return fs::path(BATON_TEST_SOURCE_DIR) / "content"; }

// Used as a wait condition while scenes are still coming up, so a missing player, source or clip
// gives "" instead of a crash.
std::string Playing() {
    MusicController* music = MusicController::Instance();
    engine::AudioSource* source = music ? music->Source() : nullptr;
    return source && source->IsPlaying() && source->clip ? source->clip->Name() : "";
}

// Runs the menu and the race scene against a server process of its own. Members are destroyed in
// reverse order of declaration, so the server and the client must stay declared above the world.
class MusicInTheGameTest : public ::testing::Test {
protected:
    MusicInTheGameTest() {
        engine::AudioSystem::Instance().Reset();
        engine::ui::UiSystem::Instance().SetScreenSize({1280.0f, 720.0f});
        catalogues.Load(Content());
        engine::net::NetClientSettings settings;
        // The port comes from the server started for this test, which is why the server member has
        // to be constructed before this body runs.
        settings.port = server.Port();
        client.SetSettings(settings);
        world.Scenes().RegisterScene("MainMenu", [this](engine::Scene& s) { BuildMainMenu(s, catalogues, Content()); });
        world.Scenes().RegisterScene("Harbor", [this](engine::Scene& s) {
            // Keeps a plain pointer to the session that belongs to the scene. It stays null until
            // Harbor is built, so the wait for the racing phase checks it first.
            race = BuildRaceScene(s, "Harbor", catalogues, Content(), {}, client).session;
            s.CreateObject("Pump")->AddComponent<engine::net::NetPump>(client);
        });
    }
    ~MusicInTheGameTest() override {
        client.Disconnect();
        PlayerSave::ResetInstance();
        engine::AudioSystem::Instance().Reset();
    }

    // The world goes first: its race scene still talks to the client as it is destroyed.
    server::test::ServerProcess server;
    engine::net::NetClient client;
    ContentCatalogues catalogues;
    engine::test::TestWorld world;
    StandardNetGame* race = nullptr;
};

TEST_F(MusicInTheGameTest, TheMenuPlaysMenuMusicAndARaceStartSwitchesToRaceMusic) {
    world.Scenes().LoadScene("MainMenu");
    ASSERT_TRUE(world.RunUntil([] { return !Playing().empty(); }, 5.0));
    EXPECT_TRUE(Playing().starts_with("menu_")) << Playing();
    // Only the prefix is compared afterwards, so a change to another menu track would pass, but a
    // switch to race music would not.
    world.RunFor(3.0);
    EXPECT_TRUE(Playing().starts_with("menu_")) << "the menu track goes on";

    world.Scenes().LoadScene("Harbor");
    ASSERT_TRUE(world.RunUntilBackground([] { return Playing().starts_with("race_"); }, 30.0)) << Playing();
    // Race music can start before the race does, so the car is looked up only once the session
    // reports the racing phase.
    ASSERT_TRUE(world.RunUntilBackground(
        [this] { return race && race->CurrentPhase() == StandardNetGame::Phase::Racing; }, 60.0));
    MultiplayerCarController* car = race->LocalPlayerCar();
    ASSERT_NE(car, nullptr);
    auto* engineSound = car->GetGameObject().GetComponentInChildren<engine::EngineSoundGenerator>();
    ASSERT_NE(engineSound, nullptr) << "every driven car has its engine";
    EXPECT_TRUE(engineSound->Source()->IsPlaying());
    EXPECT_GE(engineSound->Inputs().rpm, 700.0f) << "idling at least";
    // The listener must sit on the same object as a VehicleCamera; one placed elsewhere in the
    // scene would fail the check below.
    ASSERT_NE(engine::AudioListener::Current(), nullptr);
    EXPECT_NE(engine::AudioListener::Current()->GetComponent<engine::VehicleCamera>(), nullptr)
        << "heard from the follow camera";
}

}  // namespace
}  // namespace baton
