// The menu scene played headless the way a new player and a returning one
// would: first car, lobby, garage places, equipping and selling.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "app/scenes/MainMenuScene.h"
#include "data/ContentCatalogues.h"
#include "data/GameState.h"
#include "data/PlayerSave.h"
#include "menus/GarageWindow.h"
#include "menus/LobbyWindow.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/Format.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace baton {
namespace {

// Ends in a slash, so the tests append a control's name directly.
constexpr const char* kGarage = "Menu/Garage/Panel/";

// The radius a wheel fitted on `holder` was scaled to (collider radius).
float ShapeRadius(engine::Transform& holder) { return holder.GetChild(0)->LocalScale().y * 0.5f; }

// Builds the real menu from the content folder in a headless world and works it through UI paths.
// A test prepares the stored profile first, if it wants one, and then calls Enter; without a
// stored profile the menu treats the player as new.
class MainMenuTest : public ::testing::Test {
protected:
    MainMenuTest() {
        engine::ui::UiSystem::Instance().SetScreenSize({1280.0f, 720.0f});
        catalogues.Load(std::filesystem::path(BATON_TEST_SOURCE_DIR) / "content");
    }
    // The profile instance outlives a test, so it is dropped here to keep one test's cars and
    // money out of the next.
    ~MainMenuTest() override { PlayerSave::ResetInstance(); }

    // Call this after the profile has been saved: the menu chooses between the first-car window
    // and the lobby as it is entered.
    void Enter() {
        BuildMainMenu(world.Scene(), catalogues, std::filesystem::path(BATON_TEST_SOURCE_DIR) / "content");
        world.RunFrames(3);
    }
    /// Stores a profile owning `ids`, equipped with the first, named "Ann".
    void StoreProfile(const std::vector<std::string>& ids) {
        // Gives Instance() a profile to fill; the fields set below reach storage only through
        // SavePlayer.
        PlayerSave::LoadPlayer();
        auto p = PlayerSave::Instance();
        p->name = "Ann";
        for (const auto& id : ids) {
            CarSave c;
            c.id = id;
            p->cars.push_back(c);
        }
        // Needs at least one id: front() on an empty list is undefined.
        p->SetSelectedCarId(ids.front());
        // The starting balance that the sale and chore tests add their amounts to.
        p->SetSoftMoney(1000);
        // A failed ASSERT leaves only this helper, not the test that called it, though the test is
        // still marked as failed.
        ASSERT_TRUE(p->SavePlayer());
    }
    // Valid only after Enter, as the window manager is looked up in the built scene and
    // dereferenced without a check.
    WindowManager& Main() { return *world.Scene().Find("MainWindows")->GetComponent<WindowManager>(); }
    const std::string& Car(size_t i) const { return catalogues.carConfigSo.carConfigs.at(i).id; }
    // A stand shows a car when it has a child object. A stand that does not exist counts as empty,
    // so a false result does not tell the two apart.
    bool Shows(const std::string& stand) {
        auto* s = world.Scene().Find("World/" + stand);
        return s && s->GetTransform().ChildCount() > 0;
    }

    engine::test::TestWorld world;
    ContentCatalogues catalogues;
    engine::ui::UiDriver driver;
};

TEST_F(MainMenuTest, NewPlayerGetsANameAndTheFirstCarWindowWithoutHistory) {
    Enter();
    auto p = PlayerSave::Instance();
    EXPECT_TRUE(std::regex_match(p->name, std::regex("Player[0-9]{5}"))) << p->name;
    EXPECT_TRUE(driver.IsVisible("Menu/FirstCar/Panel/Select"));
    EXPECT_FALSE(driver.IsVisible("Menu/Lobby/Panel"));
    // The first-car window is open but not on the back stack, so there is no earlier window to
    // return to from it.
    EXPECT_TRUE(Main().history.empty());
    EXPECT_TRUE(world.RunUntilBackground([&] { return Shows("LobbyStand"); })) << "the first offered car appears";
    // Its wheels arrive with the wheel set's own load and sit on the holders.
    engine::Transform* car = world.Scene().Find("World/LobbyStand")->GetTransform().GetChild(0);
    // The holder is looked up on the car itself, which is the stand's first child and exists only
    // once the wait above has succeeded.
    engine::Transform* holder = car->Find("WheelHolder_FL");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(world.RunUntilBackground([&] { return holder->ChildCount() == 1; }));
    // Gives the wheel time to move, so that one which sinks or drifts away from its holder is
    // caught by the next check.
    world.RunFrames(30);
    // The wheel's y scale is its diameter, so a scale of 0.7 means a radius of 0.35 and the holder
    // is expected 0.35 up, give or take 0.05.
    EXPECT_NEAR(holder->LocalPosition().y, ShapeRadius(*holder), 0.05f) << "the wheel stays at its holder";
}

TEST_F(MainMenuTest, PreviousFromTheFirstOfferedCarWrapsToTheThirdAndTakingItSaves) {
    Enter();
    EXPECT_EQ(driver.Text("Menu/FirstCar/Panel/CarName"), catalogues.nameConfigSo.IdToName(Car(0)));
    ASSERT_TRUE(driver.Click("Menu/FirstCar/Panel/Previous"));
    // Three cars are offered, at indices 0 to 2, so one step back from index 0 lands on index 2.
    EXPECT_EQ(driver.Text("Menu/FirstCar/Panel/CarName"), catalogues.nameConfigSo.IdToName(Car(2)));
    ASSERT_TRUE(driver.Click("Menu/FirstCar/Panel/Select"));
    auto p = PlayerSave::Instance();
    ASSERT_EQ(p->cars.size(), 1u);
    EXPECT_EQ(p->cars[0].id, Car(2));
    EXPECT_EQ(p->SelectedCarId(), Car(2));
    EXPECT_TRUE(driver.IsVisible("Menu/Lobby/Panel/Garage"));
    EXPECT_EQ(driver.Text("Menu/Lobby/Panel/PlayerName"), p->name);
    // Loads the profile from storage again, so the next check cannot be met by a choice that was
    // only held in memory.
    PlayerSave::LoadPlayer();
    EXPECT_EQ(PlayerSave::Instance()->SelectedCarId(), Car(2)) << "stored at once";
}

TEST_F(MainMenuTest, NamedPlayerWithoutACarIsOfferedTheFirstCarAgain) {
    // The first visit already stored the name (the login chore saves), but the player quit
    // before taking a car: an empty lobby would leave them with nothing to drive.
    PlayerSave::LoadPlayer();
    // The name is set but no car is added, so this profile differs from a new player's only in its
    // name.
    PlayerSave::Instance()->name = "Ann";
    ASSERT_TRUE(PlayerSave::Instance()->SavePlayer());
    Enter();
    EXPECT_EQ(PlayerSave::Instance()->name, "Ann");
    EXPECT_TRUE(driver.IsVisible("Menu/FirstCar/Panel/Select"));
    // As for a new player, the window is opened without history.
    EXPECT_TRUE(Main().history.empty());
}

TEST_F(MainMenuTest, ReturningPlayerLandsInTheLobbyWithHistoryAndAButtonForEveryArea) {
    StoreProfile({Car(0)});
    Enter();
    for (const char* area : {"Garage", "CarShop", "PartsUpgrade", "Gacha", "Chores"})
        EXPECT_TRUE(driver.IsVisible(std::string("Menu/Lobby/Panel/") + area)) << area;
    EXPECT_TRUE(driver.IsVisible("Menu/Lobby/Panel/Race"));
    EXPECT_TRUE(driver.IsVisible("Menu/Lobby/Panel/Settings"));
    EXPECT_TRUE(world.RunUntilBackground([&] { return Shows("LobbyStand"); }));
    ASSERT_TRUE(driver.Click("Menu/Lobby/Panel/Garage"));
    ASSERT_TRUE(driver.Click(std::string(kGarage) + "Back"));
    // Back from the garage finds the lobby only if entering the menu put the lobby into the
    // history.
    EXPECT_TRUE(driver.IsVisible("Menu/Lobby/Panel/Garage")) << "the lobby is on the back stack";
}

TEST_F(MainMenuTest, DraggingTurnsTheCarOnDisplayAndTheCameraFollowsTheWindows) {
    StoreProfile({Car(0)});
    Enter();
    engine::Transform& stand = world.Scene().Find("World/LobbyStand")->GetTransform();
    engine::Transform& camera = world.Scene().Find("World/MenuCamera")->GetTransform();
    // One second lets the camera finish its move before its position is compared with the lobby's
    // spot.
    world.RunFor(1.0);
    EXPECT_NEAR(glm::distance(camera.Position(), world.Scene().Find("World/LobbySpot")->GetTransform().Position()),
                0.0f, 1e-3f);
    const glm::quat before = stand.Rotation();
    ASSERT_TRUE(driver.Drag("Menu/Turntable", {300, 0}));
    world.RunFrames(1);
    // Multiplying by the inverse of the earlier rotation leaves only the turn made by the drag.
    // The limit of 0.1 is in radians, a little under 6 degrees, so the test asks for a visible
    // turn and not for an exact one.
    EXPECT_GT(std::abs(glm::angle(stand.Rotation() * glm::inverse(before))), 0.1f);
    // Opening another window has to send the camera to that window's own spot, which is checked
    // after the same one-second wait.
    ASSERT_TRUE(driver.Click("Menu/Lobby/Panel/Garage"));
    world.RunFor(1.0);
    EXPECT_NEAR(glm::distance(camera.Position(), world.Scene().Find("World/GarageSpot")->GetTransform().Position()),
                0.0f, 1e-3f);
}

TEST_F(MainMenuTest, GarageEquipsOwnedCarsAndMarksTheEquippedOne) {
    StoreProfile({Car(0), Car(1)});
    Enter();
    ASSERT_TRUE(driver.Click("Menu/Lobby/Panel/Garage"));
    // Entries in the list are named after the car's id, so the path is built from the catalogue
    // and not from a fixed name.
    const std::string second = std::string(kGarage) + "List/Content/" + Car(1) + "/";
    EXPECT_TRUE(driver.IsVisible(std::string(kGarage) + "List/Content/" + Car(0) + "/Equipped"));
    EXPECT_FALSE(driver.IsVisible(second + "Equipped"));
    // The entry is selected first; its equip button is pressed after that.
    ASSERT_TRUE(driver.Click(second + "Select"));
    ASSERT_TRUE(driver.Click(second + "Buttons/Equip"));
    EXPECT_EQ(PlayerSave::Instance()->SelectedCarId(), Car(1));
    EXPECT_TRUE(driver.IsVisible(second + "Equipped"));
    EXPECT_FALSE(driver.IsVisible(second + "Buttons/Equip")) << "no equip or sell on the equipped car";
}

TEST_F(MainMenuTest, SaleCreditsAndNamesHalfThePriceAndTheEquippedCarCannotBeSold) {
    StoreProfile({Car(0), Car(1)});
    Enter();
    ASSERT_TRUE(driver.Click("Menu/Lobby/Panel/Garage"));
    // The lookup gives a pointer that is dereferenced at once, so the second car must have a price
    // in the catalogue.
    const int price = *catalogues.carCostsSo.costs.TryGetValue(Car(1));
    const std::string other = std::string(kGarage) + "List/Content/" + Car(1) + "/";
    // The equipped car: the dialog cannot confirm even if reached programmatically.
    auto* garage = world.Scene().Find("Menu/Garage")->GetComponent<GarageWindow>();
    // Asked before any entry is selected, when the garage still stands on the equipped car.
    EXPECT_FALSE(garage->CanSell());
    ASSERT_TRUE(driver.Click(other + "Select"));
    ASSERT_TRUE(driver.Click(other + "Buttons/Sell"));
    // The division is between whole numbers, so an odd price loses the half: 1001 would be offered
    // and paid as 500. The dialog's text and the balance below use the same expression.
    EXPECT_EQ(driver.Text("Menu/SellDialog/Text"),
              "Sell \"" + catalogues.nameConfigSo.IdToName(Car(1)) + "\" for $" + engine::format::Grouped(price / 2));
    ASSERT_TRUE(driver.Click("Menu/SellDialog/Confirm"));
    auto p = PlayerSave::Instance();
    EXPECT_EQ(p->SoftMoney(), 1000 + price / 2);
    EXPECT_EQ(p->cars.size(), 1u);
    EXPECT_EQ(p->SelectedCarId(), Car(0));
    // The sold car's entry stays listed until the garage is rebuilt: it can be
    // neither sold again nor equipped.
    engine::LogCapture log;
    // Called on the window directly, past the buttons and the dialog, so the refusal has to come
    // from the window's own methods.
    garage->Sell();
    garage->ApplySelectedCar();
    // The balance still holds one payment only, and the next check shows that the sold car did not
    // become the equipped one.
    EXPECT_EQ(p->SoftMoney(), 1000 + price / 2);
    EXPECT_EQ(p->SelectedCarId(), Car(0));
}

TEST_F(MainMenuTest, PlacingACarFillsThePlaceAndSellingItEmptiesPlaceAndStand) {
    StoreProfile({Car(0), Car(1), Car(2)});
    Enter();
    ASSERT_TRUE(driver.Click("Menu/Lobby/Panel/Garage"));
    ASSERT_TRUE(driver.Click(std::string(kGarage) + "Place1"));
    const std::string picker = "Menu/GaragePicker/Panel/List/Content/";
    // The picker leaves out the equipped car, which is why the third car is used for the place.
    EXPECT_FALSE(driver.IsVisible(picker + Car(0))) << "the equipped car is not offered";
    ASSERT_TRUE(driver.Click(picker + Car(2) + "/Select"));
    ASSERT_TRUE(driver.Click("Menu/GaragePicker/Panel/Select"));
    auto p = PlayerSave::Instance();
    // The button's number is the index into favoriteCarIDs: Place1 fills entry 1.
    EXPECT_EQ(p->favoriteCarIDs[1], Car(2));
    EXPECT_TRUE(driver.IsVisible(std::string(kGarage) + "Place1")) << "back in the garage";
    EXPECT_TRUE(world.RunUntilBackground([&] { return Shows("GaragePlace1"); }));
    // Opens the picker for a different place only to look at its list, then goes back without
    // choosing, so place 0 stays empty.
    ASSERT_TRUE(driver.Click(std::string(kGarage) + "Place0"));
    EXPECT_FALSE(driver.IsVisible(picker + Car(2))) << "a car already in a place is not offered";
    ASSERT_TRUE(driver.Click("Menu/GaragePicker/Panel/Back"));
    const std::string placed = std::string(kGarage) + "List/Content/" + Car(2) + "/";
    ASSERT_TRUE(driver.Click(placed + "Select"));
    ASSERT_TRUE(driver.Click(placed + "Buttons/Sell"));
    ASSERT_TRUE(driver.Click("Menu/SellDialog/Confirm"));
    // Selling has to clear the place in the profile as well as the car in the list; otherwise the
    // place would name a car the player no longer owns.
    EXPECT_TRUE(p->IsFavoriteSlotEmpty(1));
    // The stand is checked a little later than the profile, as the car's object may take a frame
    // to go.
    world.RunFrames(2);
    EXPECT_FALSE(Shows("GaragePlace1"));
}

TEST_F(MainMenuTest, DriveOnAPlaceEquipsItsCar) {
    StoreProfile({Car(0), Car(1)});
    // Written after StoreProfile has already saved, so the profile has to be saved again before
    // Enter.
    PlayerSave::Instance()->favoriteCarIDs[2] = Car(1);
    PlayerSave::Instance()->SavePlayer();
    Enter();
    ASSERT_TRUE(driver.Click("Menu/Lobby/Panel/Garage"));
    ASSERT_TRUE(driver.Click(std::string(kGarage) + "Drive0"));  // empty place: nothing
    EXPECT_EQ(PlayerSave::Instance()->SelectedCarId(), Car(0));
    // Place 2 was filled in the profile and not through the picker, so this also shows that the
    // garage reads its places from the stored profile.
    ASSERT_TRUE(driver.Click(std::string(kGarage) + "Drive2"));
    EXPECT_EQ(PlayerSave::Instance()->SelectedCarId(), Car(1));
}

TEST_F(MainMenuTest, TheLobbysChoresHoldTodaysFourWithThisStartCountedAndItsPrizeClaimable) {
    StoreProfile({Car(0)});
    Enter();
    ASSERT_TRUE(driver.Click("Menu/Lobby/Panel/Chores"));
    // Refers into the profile in memory. The checks after LoadPlayer below ask Instance() again,
    // so that they read the loaded profile and not this one.
    const auto& today = PlayerSave::Instance()->dailyChoresContainer.chores;
    ASSERT_EQ(today.size(), 4u);
    ASSERT_EQ(today[0].choreType, DailyChoresTypes::Login);
    // StoreProfile leaves the chores alone, so the count of 1 comes from entering the menu.
    EXPECT_EQ(today[0].value, 1);
    ASSERT_TRUE(driver.Click("Menu/DailyChores/Panel/Rows/Chore0/Claim"));
    const DailyChore& login = catalogues.dailyChoresSo.chores.front();
    PlayerSave::LoadPlayer();  // stored at once
    // The prize is added to the 1000 from StoreProfile, while experience started at zero and so
    // equals the prize itself.
    EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), 1000 + login.bpPrize);
    EXPECT_EQ(PlayerSave::Instance()->TotalXp(), login.xpPrize);
    EXPECT_TRUE(PlayerSave::Instance()->dailyChoresContainer.chores[0].isClaimed);
}

TEST_F(MainMenuTest, ACarBoughtInTheShopIsTheOneTheLobbyShows) {
    StoreProfile({Car(0)});
    // The 1000 from StoreProfile is raised to cover the car's price, and saved because the menu is
    // entered afterwards.
    PlayerSave::Instance()->SetSoftMoney(100000);
    ASSERT_TRUE(PlayerSave::Instance()->SavePlayer());
    Enter();
    ASSERT_TRUE(driver.Click("Menu/Lobby/Panel/CarShop"));
    ASSERT_TRUE(driver.Click("Menu/CarShop/Panel/List/Content/" + Car(1) + "/Select"));
    ASSERT_TRUE(driver.Click("Menu/CarShop/Panel/Buy"));
    ASSERT_TRUE(driver.Click("Menu/CarShop/BuyDialog/Panel/Confirm"));
    ASSERT_TRUE(driver.Click("Menu/CarShop/Panel/Back"));
    auto* lobby = world.Scene().Find("Menu/Lobby")->GetComponent<LobbyWindow>();
    // Nothing is equipped by hand here: the purchase alone has to change the car that the lobby
    // shows.
    EXPECT_EQ(lobby->displayCarModule.CurId(), Car(1));
    EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), 100000 - *catalogues.carCostsSo.costs.TryGetValue(Car(1)));
}

TEST_F(MainMenuTest, NameWindowAcceptsAnyNonEmptyNameAndDoesNotSave) {
    StoreProfile({Car(0)});
    Enter();
    ASSERT_TRUE(driver.Click("Menu/Lobby/Panel/PlayerName"));
    EXPECT_EQ(driver.Text("Menu/NameLobby/Panel/Input"), "Ann");
    ASSERT_TRUE(driver.Type("Menu/NameLobby/Panel/Input", ""));
    auto* input = driver.Find<engine::ui::TextInput>("Menu/NameLobby/Panel/Input");
    // Sets the field's text directly, so that it is empty whatever the typing above left in it.
    input->SetText("");
    // A click that cannot be carried out returns false, which is how the test sees that an empty
    // name is refused.
    EXPECT_FALSE(driver.Click("Menu/NameLobby/Panel/Apply")) << "empty name";
    // The outer spaces and the non-English letter must come through unchanged, as the name is
    // neither trimmed nor limited to plain letters.
    input->SetText("  Zoë ");
    ASSERT_TRUE(driver.Click("Menu/NameLobby/Panel/Apply"));
    EXPECT_EQ(PlayerSave::Instance()->name, "  Zoë ");
    EXPECT_EQ(driver.Text("Menu/Lobby/Panel/PlayerName"), "  Zoë ");
    // Loading replaces the new name with the stored one, which shows that Apply changed only the
    // profile in memory.
    PlayerSave::LoadPlayer();
    EXPECT_EQ(PlayerSave::Instance()->name, "Ann") << "kept for the next save";
}

TEST_F(MainMenuTest, RaceButtonLeadsThroughTheRaceModeToTheTrackChoiceAndBackToTheLobby) {
    StoreProfile({Car(0)});
    Enter();
    ASSERT_TRUE(driver.Click("Menu/Lobby/Panel/Race"));
    ASSERT_TRUE(driver.Click("Menu/RaceMode/Panel/Standard"));
    EXPECT_TRUE(driver.IsVisible("Menu/MapSelectStandard/Panel/Tracks/Harbor"));
    EXPECT_FALSE(driver.IsVisible("Menu/Lobby/Panel"));
    // Each Back undoes one step, from the track choice to the race mode and from there to the
    // lobby.
    ASSERT_TRUE(driver.Click("Menu/MapSelectStandard/Panel/Back"));
    ASSERT_TRUE(driver.Click("Menu/RaceMode/Panel/Back"));
    EXPECT_TRUE(driver.IsVisible("Menu/Lobby/Panel/Race"));
    // The car is loaded in the background, so its return is waited for and not checked at once.
    EXPECT_TRUE(world.RunUntilBackground([&] { return Shows("LobbyStand"); })) << "the car is back on its stand";
}

// The whole way of a stunt event: the menu loads the event's scene and goes; the event pays,
// stores the profile and loads "MainMenu", whose entry reads the profile afresh and lands in
// the lobby, in the lobby state.
TEST_F(MainMenuTest, AStuntEventLeavesTheMenuAndReturnsToALobbyThatReadsTheStoredProfile) {
    SceneContext context{std::filesystem::path(BATON_TEST_SOURCE_DIR) / "content", ""};
    RegisterMenuScenes(world.Scenes(), context);
    // Registers a bare scene under the event's name, so the menu has something to load. It sets
    // the state to Single, which makes the Lobby check at the end meaningful: entering the menu
    // has to change it back.
    world.Scenes().RegisterScene("Stunt_LongJump", [](engine::Scene& s) {
        s.CreateObject("StuntEvent");
        GameState::gameState = GameState::State::Single;
    });
    StoreProfile({Car(0)});
    // The menu is loaded by name here and not through Enter, because the test needs it to be a
    // scene that can be unloaded and loaded again.
    world.Scenes().LoadScene(std::string(kMainMenuSceneName));
    world.RunFrames(3);
    for (const char* step : {"Lobby/Panel/Race", "RaceMode/Panel/Stunt", "MapSelectStunt/Panel/Tracks/Stunt_LongJump",
                             "MapSelectStunt/Panel/Start"}) {
        ASSERT_TRUE(driver.Click(std::string("Menu/") + step)) << step;
    }
    // The menu goes only after the event's scene has come up, so the wait is for the menu's name
    // to disappear.
    ASSERT_TRUE(world.RunUntilBackground([&] { return world.Scenes().GetScene(kMainMenuSceneName) == nullptr; }));
    EXPECT_EQ(world.Scenes().ActiveScene()->Name(), "Stunt_LongJump");

    auto p = PlayerSave::Instance();
    // The amounts tell the sources apart: 1600 is stored, 0 is only in memory and 1000 is what the
    // first visit saw. Only a fresh read of storage can show 1600.
    p->SetSoftMoney(1600);
    ASSERT_TRUE(p->SavePlayer());
    p->SetSoftMoney(0);  // not stored: the menu must not see it
    world.Scenes().LoadScene(std::string(kMainMenuSceneName));
    world.RunFrames(3);
    EXPECT_EQ(GameState::gameState, GameState::State::Lobby);
    EXPECT_TRUE(driver.IsVisible("Menu/Lobby/Panel/Race"));
    EXPECT_EQ(driver.Text("Menu/TopBar/Money"), "$ " + engine::format::Grouped(1600));
    EXPECT_EQ(PlayerSave::Instance()->name, "Ann");
}

TEST_F(MainMenuTest, LoadingSceneBringsUpTheMenuAndThenUnloadsItself) {
    SceneContext context{std::filesystem::path(BATON_TEST_SOURCE_DIR) / "content", ""};
    RegisterMenuScenes(world.Scenes(), context);
    world.Scenes().LoadScene(std::string(kLoadingSceneName));
    // Two frames are enough for the bar to appear but far too few for loading to finish, so the
    // loading scene is still there to be checked.
    world.RunFrames(2);
    EXPECT_TRUE(driver.IsVisible("Loading/Overlay/Bar"));
    // About 2 s of bar and 1 s of fade with the defaults.
    ASSERT_TRUE(world.RunUntilBackground([&] { return world.Scenes().GetScene(kLoadingSceneName) == nullptr; }));
    // The wait above only proves that the loading scene is gone; this shows that the menu was left
    // in its place.
    EXPECT_NE(world.Scenes().GetScene(kMainMenuSceneName), nullptr);
    // No profile was stored in this test, so the menu opens on the first-car window and not in the
    // lobby.
    EXPECT_TRUE(driver.IsVisible("Menu/FirstCar/Panel/Select"));
}

}  // namespace
}  // namespace baton
