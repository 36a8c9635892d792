// The back stack, EOnOpen and failure handling of a window manager, driven through the windows'
// back buttons as a player would.
#include "menus/framework/WindowManager.h"

#include "tests/menus/framework/WindowFixture.h"

namespace baton::test {
namespace {

// Moves between windows and checks the manager's history, its current window and the identifiers
// it announces. Passing true to Open puts the window being left on the history, and a back button
// returns to the latest entry. The constructor registers four windows and then calls Init; the
// recording is subscribed even earlier, so the list of opened identifiers is complete and in
// order.
class WindowManagerTest : public WindowTest {
protected:
    WindowManagerTest() {
        lobby = &AddWindow(main, WindowID::Lobby, "Lobby");
        garage = &AddWindow(main, WindowID::Garage, "Garage");
        raceMode = &AddWindow(main, WindowID::RaceMode, "RaceMode");
        mapSelect = &AddWindow(main, WindowID::MapSelectStandard, "MapSelect");
        main.Init({});
    }

    // Has to stay above the recording, since members are initialised in declaration order and
    // Record needs the manager.
    WindowManager& main = AddManager("Main");
    engine::Subscription recording = Record(main);
    Window* lobby = nullptr;
    Window* garage = nullptr;
    Window* raceMode = nullptr;
    Window* mapSelect = nullptr;
};

TEST_F(WindowManagerTest, BackFromGarageReturnsToLobbyAndKeepsItAsTheOnlyEntry) {
    EXPECT_FALSE(IsOpen(*lobby));  // Init opens nothing
    main.Open(WindowID::Lobby, true);
    EXPECT_TRUE(main.history.empty());  // nothing was open, so nothing was pushed
    // The second round starts with the lobby already in the history. It must still end with one
    // entry, so repeated trips do not make the history grow.
    for (int round = 0; round < 2; ++round) {
        main.Open(WindowID::Garage, true);
        ASSERT_TRUE(driver.Click("Root/Garage/Panel/Back"));
        EXPECT_EQ(main.CurrentWindow(), lobby);
        EXPECT_TRUE(IsOpen(*lobby));
        EXPECT_FALSE(IsOpen(*garage));
        EXPECT_EQ(main.history, std::vector<Window*>{lobby});
    }
    // Going back is announced like any other opening: the lobby once, then garage and lobby for
    // each of the two rounds.
    EXPECT_EQ(opened, (std::vector<WindowID>{WindowID::Lobby, WindowID::Garage, WindowID::Lobby, WindowID::Garage,
                                             WindowID::Lobby}));
}

TEST_F(WindowManagerTest, BackingThroughThreeLevelsEndsOnTheLobbyAndStaysThere) {
    main.Open(WindowID::Lobby, true);
    main.Open(WindowID::RaceMode, true);
    // The history now holds the lobby and above it the race mode window, which the next two clicks
    // return to in reverse order.
    main.Open(WindowID::MapSelectStandard, true);
    ASSERT_TRUE(driver.Click("Root/MapSelect/Panel/Back"));
    EXPECT_EQ(main.CurrentWindow(), raceMode);
    ASSERT_TRUE(driver.Click("Root/RaceMode/Panel/Back"));
    EXPECT_EQ(main.CurrentWindow(), lobby);
    ASSERT_TRUE(driver.Click("Root/Lobby/Panel/Back"));  // the bottom entry is never removed
    EXPECT_EQ(main.CurrentWindow(), lobby);
    EXPECT_TRUE(IsOpen(*lobby));
}

TEST_F(WindowManagerTest, BackWithEmptyHistoryClosesTheWindowWithoutAnEvent) {
    main.Open(WindowID::Garage, false);
    // Drops the garage's own announcement, so an empty list below means that going back announced
    // nothing.
    opened.clear();
    ASSERT_TRUE(driver.Click("Root/Garage/Panel/Back"));
    EXPECT_EQ(main.CurrentWindow(), nullptr);
    EXPECT_FALSE(IsOpen(*garage));
    EXPECT_TRUE(opened.empty());
}

TEST_F(WindowManagerTest, ReopeningTheCurrentWindowWithHistoryPushesItOntoItself) {
    main.Open(WindowID::Lobby, true);
    // The window being left and the window being opened are the same, so the lobby becomes its own
    // history entry and must still end up open.
    main.Open(WindowID::Lobby, true);
    EXPECT_TRUE(IsOpen(*lobby));
    EXPECT_EQ(main.history, std::vector<Window*>{lobby});
}

TEST_F(WindowManagerTest, EventAfterBackCarriesTheFirstIdentifierOfTheReopenedWindow) {
    // A separate manager whose events go to the same list. The main manager opens nothing in this
    // test, so the entries are all from this one.
    WindowManager& names = AddManager("Names");
    auto recordNames = Record(names);
    Window& nameEnter = AddWindow(names, WindowID::PlayerNameEnterFirst, "NameEnter");
    names.Register(WindowID::PlayerNameEnterLobby, nameEnter);  // one window serves both ids
    AddWindow(names, WindowID::Garage, "Garage2");
    names.Init({});
    names.Open(WindowID::PlayerNameEnterLobby, true);
    names.Open(WindowID::Garage, true);
    // The history keeps windows, not the identifiers they were opened under. The window was opened
    // as PlayerNameEnterLobby, yet its return is announced as PlayerNameEnterFirst.
    names.Back();
    EXPECT_EQ(names.CurrentWindow(), &nameEnter);
    EXPECT_EQ(opened, (std::vector<WindowID>{WindowID::PlayerNameEnterLobby, WindowID::Garage,
                                             WindowID::PlayerNameEnterFirst}));
}

TEST_F(WindowManagerTest, WindowUnderTwoIdentifiersIsInitialisedOnce) {
    // Calls the base Init as well, so the window is set up as usual and the counter only observes.
    struct CountingWindow : Window {
        void Init(WindowManager& wm, const WindowParams& paramsList) override {
            Window::Init(wm, paramsList);
            ++inits;
        }
        int inits = 0;
    };
    WindowManager& names = AddManager("Names");
    auto& window = *Area("NameEnter").GetGameObject().AddComponent<CountingWindow>();
    names.Register(WindowID::PlayerNameEnterFirst, window);
    names.Register(WindowID::PlayerNameEnterLobby, window);
    names.Init({});
    EXPECT_EQ(window.inits, 1);
}

TEST_F(WindowManagerTest, UnknownIdentifierIsLoggedAfterClosingTheCurrentWindow) {
    main.Open(WindowID::Lobby, true);
    opened.clear();
    // CarShop is a real identifier that has no window in this fixture, while 99 is no identifier
    // at all. Both fail the same way and differ only in the name that is logged.
    EXPECT_FALSE(main.Open(WindowID::CarShop, true));
    EXPECT_FALSE(main.Open(static_cast<WindowID>(99), true));
    EXPECT_TRUE(log.Contains("no window is registered under id 3 (CarShop)"));
    EXPECT_TRUE(log.Contains("no window is registered under id 99 (unknown)"));
    EXPECT_FALSE(IsOpen(*lobby));
    EXPECT_EQ(main.CurrentWindow(), lobby);  // still names the closed window
    // Both calls passed true, but a failed opening adds nothing to the history.
    EXPECT_TRUE(main.history.empty());
    EXPECT_TRUE(opened.empty());
}

TEST_F(WindowManagerTest, RegisteringAnIdentifierTwiceKeepsTheFirstWindow) {
    // Builds a complete second window under an identifier already in use. Only its registration is
    // refused, so opening the identifier still leads to the first one.
    AddWindow(main, WindowID::Lobby, "Impostor");
    EXPECT_TRUE(log.Contains("window 1 (Lobby) is registered twice"));
    main.Open(WindowID::Lobby, false);
    EXPECT_EQ(main.CurrentWindow(), lobby);
}

// Pins the numeric values, so inserting or reordering identifiers fails here. Conversion from a
// number gives nothing outside the range, as 51 and -1 show, and names are returned exactly as the
// enumerator is spelled.
TEST(WindowIdTest, NumbersAreFixedAndNamed) {
    EXPECT_EQ(static_cast<int>(WindowID::Settings), 33);
    EXPECT_EQ(static_cast<int>(WindowID::SubCatSpoiler), 35);
    EXPECT_EQ(static_cast<int>(WindowID::CarForAds), 50);
    EXPECT_EQ(WindowIdName(WindowID::SubCatSuspention), "SubCatSuspention");
    EXPECT_EQ(WindowIdFromNumber(45), WindowID::DailyChores);
    EXPECT_EQ(WindowIdFromNumber(51), std::nullopt);
    EXPECT_EQ(WindowIdFromNumber(-1), std::nullopt);
}

}  // namespace
}  // namespace baton::test
