// The race-mode and track-choice windows played through the user interface, without a room
// server: which window each button opens, locked and unlocked tracks, and the stunt track
// choice loading its event's scene behind the loading overlay.
#include <optional>

#include "data/GameState.h"
#include "platform/ui/Image.h"
#include "race/choice/MapSelectStuntWindow.h"
#include "race/choice/RaceModeWindow.h"
#include "race/choice/TrackButton.h"
#include "tests/race/choice/ChoiceClient.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {
namespace {

// Fixture for the menu played without a server. The constructor only prepares the profile; a test
// may still change it before calling Enter, which builds the windows.
class TrackChoiceTest : public MenuTest {
protected:
    TrackChoiceTest() {
        catalogues.Load(ContentCatalogues::DefaultContentDir());
        PlayerSave& p = LoadProfile();
        p.name = "Ann";
        CarSave car;
        // Which car it is does not matter, but the selected id has to name an owned one: an online
        // start is refused otherwise, as the last test shows.
        car.id = catalogues.carConfigSo.carConfigs.front().id;
        p.cars.push_back(car);
        p.SetSelectedCarId(car.id);
        p.SavePlayer();
        // This is static state shared by the tests of one process, so it is set here to give the
        // stunt test's closing check a known starting value.
        GameState::gameState = GameState::State::Lobby;
    }

    /// The menu with the track choice, built from the profile as it is now.
    ChoiceClient& Enter() {
        // The name becomes the canvas name, which is why the helpers below put "Menu/" before each
        // path. The port keeps its default of 0.
        player.emplace("Menu", catalogues);
        player->loop.RunFrames(1);
        return *player;
    }
    bool Visible(const std::string& below) const { return driver.IsVisible("Menu/" + below); }
    bool Click(const std::string& below) { return driver.Click("Menu/" + below); }
    // The card has to exist in that window, because the lookup's result is dereferenced at once.
    TrackButton& Track(const std::string& window, const std::string& mapId) {
        return *driver.Find("Menu/" + window + "/Panel/Tracks/" + mapId)->GetGameObject().GetComponent<TrackButton>();
    }

    // Declared before the player, so it is destroyed after the client that was built from it.
    ContentCatalogues catalogues;
    std::optional<ChoiceClient> player;
};

TEST_F(TrackChoiceTest, RaceModeOpensEachTrackChoiceWithHistoryAndBackReturnsToIt) {
    ChoiceClient& menu = Enter();
    for (const char* mode : {"Standard", "Arcade", "Stunt"}) {
        SCOPED_TRACE(mode);
        // One word names both the button and the window: "Arcade" presses RaceMode/Panel/Arcade
        // and expects MapSelectArcade.
        const std::string window = std::string("MapSelect") + mode;
        ASSERT_TRUE(Click(std::string("RaceMode/Panel/") + mode));
        EXPECT_TRUE(Visible(window + "/Panel/Start"));
        EXPECT_FALSE(Visible("RaceMode/Panel"));
        EXPECT_EQ(menu.manager->history.back(), static_cast<Window*>(menu.windows.raceMode));
        ASSERT_TRUE(Click(window + "/Panel/Back"));
        // The next pass starts by clicking on the race mode again, so it depends on this return.
        EXPECT_TRUE(Visible("RaceMode/Panel/Standard"));
    }
}

TEST_F(TrackChoiceTest, LockedTracksIgnoreClicksUntilTheProfileRecordsTheirUnlock) {
    // Has to come before Enter, as the cards are built from the profile.
    PlayerSave::Instance()->UnlockMap("Canyon");  // a race on the first map was finished
    Enter();
    ASSERT_TRUE(Click("RaceMode/Panel/Standard"));
    const std::string tracks = "MapSelectStandard/Panel/Tracks/";
    EXPECT_EQ(driver.Text("Menu/" + tracks + "Harbor/Name"), "Harbor Loop");
    struct Case {
        const char* mapId;
        bool unlocked;
    };
    // The order matters: the open tracks come first, so Canyon is the last accepted choice and the
    // two locked clicks after it must leave it in place.
    for (const Case& c : {Case{"Harbor", true}, Case{"Canyon", true}, Case{"Airfield", false}, Case{"Summit", false}}) {
        SCOPED_TRACE(c.mapId);
        const std::string card = tracks + c.mapId;
        EXPECT_EQ(Track("MapSelectStandard", c.mapId).isUnlocked, c.unlocked);
        EXPECT_EQ(Visible(card + "/Lock"), !c.unlocked);
        EXPECT_EQ(Visible(card + "/Condition"), !c.unlocked);
        const float tint = driver.Find<engine::ui::Image>("Menu/" + card + "/Icon")->GetColor().r;
        EXPECT_FLOAT_EQ(tint, c.unlocked ? 1.0f : 0.5f);
        // The click lands on a locked card too and returns true; it is the selection that must not
        // follow.
        ASSERT_TRUE(Click(card));
        EXPECT_EQ(Visible(card + "/Selected"), c.unlocked);
    }
    EXPECT_EQ(driver.Text("Menu/" + tracks + "Summit/Condition"), "Play previous map");
    EXPECT_EQ(player->Standard()->selectedMapId, "Canyon") << "clicks on locked tracks change nothing";
    EXPECT_FALSE(Visible(tracks + "Harbor/Selected")) << "one track is selected at a time";
}

TEST_F(TrackChoiceTest, StuntStartLoadsTheEventSceneBehindTheOverlayAndThenUnloadsTheMenu) {
    ChoiceClient& menu = Enter();
    menu.AddTrackScene("Stunt_Bowling");
    ASSERT_TRUE(Click("RaceMode/Panel/Stunt"));
    EXPECT_FALSE(Click("MapSelectStunt/Panel/Start")) << "no track chosen yet";
    ASSERT_TRUE(Click("MapSelectStunt/Panel/Tracks/Stunt_Bowling"));
    ASSERT_TRUE(Click("MapSelectStunt/Panel/Start"));
    menu.loop.RunFrames(1);
    // The overlay has a canvas of its own outside "Menu", so the full path goes to the driver
    // instead of through Visible.
    EXPECT_TRUE(driver.IsVisible("TrackLoading/Overlay/Bar")) << "the overlay covers the switch";
    // The bar runs to full (about 2 s), the overlay fades (about 1 s), then the menu goes.
    ASSERT_TRUE(menu.loop.RunUntil([&] { return !menu.Loaded("Menu"); }, 10.0));
    // The menu scene is gone, so the client's window, canvas and manager pointers must not be
    // followed from here on. Its own members, such as loads, scenes and net, remain valid.
    EXPECT_EQ(menu.loads["Stunt_Bowling"], 1);
    EXPECT_EQ(menu.scenes.ActiveScene()->Name(), "Stunt_Bowling");
    EXPECT_EQ(GameState::gameState, GameState::State::Lobby) << "the stunt event sets its own state";
    EXPECT_FALSE(menu.net.IsConnected()) << "a stunt event is played offline";
}

TEST_F(TrackChoiceTest, StuntStartWithoutATrackOrWithoutItsSceneStaysInTheMenu) {
    ChoiceClient& menu = Enter();
    ASSERT_TRUE(Click("RaceMode/Panel/Stunt"));
    // Called directly because the Start button takes no click without a track; this reaches the
    // method's own check.
    menu.windows.stunt->StartMap();
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "selectedMapId in null"));
    ASSERT_TRUE(Click("MapSelectStunt/Panel/Tracks/Stunt_Darts"));  // the event has no scene yet
    ASSERT_TRUE(Click("MapSelectStunt/Panel/Start"));
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "'Stunt_Darts' is not registered; staying in the menu"));
    // Longer than the roughly 3 s of bar and fade, so a switch started by mistake would have
    // unloaded the menu by now.
    menu.loop.RunFor(4.0);
    EXPECT_TRUE(menu.Loaded("Menu"));
    EXPECT_FALSE(driver.IsVisible("TrackLoading/Overlay"));
    EXPECT_TRUE(Visible("MapSelectStunt/Panel/Start")) << "the player can choose another event";
}

TEST_F(TrackChoiceTest, OnlineSearchIsRefusedWithoutATrackSceneOrACarToRaceWith) {
    ChoiceClient& menu = Enter();
    ASSERT_TRUE(Click("RaceMode/Panel/Standard"));
    MapSelectStandardWindow& online = *menu.Standard();
    online.OnSelectMap("Harbor");
    // Called directly: the button only becomes pressable once the lobby is reached, and no server
    // runs here.
    online.OnStartClick();
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "'Harbor' is not registered; staying in the menu"));
    EXPECT_FALSE(online.waitForPlayersPopup.IsOpen());

    // With the scene registered the first refusal no longer applies, so the next start gets as far
    // as the car check.
    menu.AddTrackScene("Harbor");
    // Changed after the windows were built, so the start has to look up the selected car at the
    // moment of the click.
    PlayerSave::Instance()->SetSelectedCarId("NoSuchCar");
    online.OnStartClick();
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "owns no car 'NoSuchCar'"));
    EXPECT_FALSE(online.waitForPlayersPopup.IsOpen());
}

}  // namespace
}  // namespace baton::test
