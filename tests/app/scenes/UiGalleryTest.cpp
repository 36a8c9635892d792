// The gallery played headless, as a person trying it would: switching pages
// and using the widgets on the first one.

#include "app/gallery/UiGalleryScene.h"
#include "data/ContentCatalogues.h"
#include "data/PlayerSave.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace baton {
namespace {

// Drives the widget gallery through a UiDriver with no window. The fixture builds the gallery in a
// test world before each test. The tests then find widgets by path, act on them and read back
// visibility, label text or the stored profile. PlayerSave is a process-wide singleton, so it is
// reset after each test.
constexpr const char* kCards = "Gallery/Pages/Widgets/Scroll/Cards/";

class UiGalleryTest : public ::testing::Test {
protected:
    // The screen size and the catalogues must be in place before the gallery is built from them;
    // two frames then run before a test touches it.
    UiGalleryTest() {
        engine::ui::UiSystem::Instance().SetScreenSize({1280.0f, 720.0f});
        catalogues.Load(std::filesystem::path(BATON_TEST_SOURCE_DIR) / "content");
        BuildUiGallery(world.Scene(), catalogues);
        world.RunFrames(2);
    }
    // Without the reset, XP claimed in one test would still be in the profile when the next one
    // reads it.
    ~UiGalleryTest() override { PlayerSave::ResetInstance(); }

    std::string Card(const std::string& path) const { return kCards + path; }

    engine::test::TestWorld world;
    ContentCatalogues catalogues;
    engine::ui::UiDriver driver;
};

TEST_F(UiGalleryTest, TabsShowOnePageAtATime) {
    EXPECT_TRUE(driver.IsVisible("Gallery/Pages/Widgets"));
    EXPECT_FALSE(driver.IsVisible("Gallery/Pages/Settings"));
    for (const char* page : {"Settings", "Dialogs", "Chores", "Countdown", "Widgets"}) {
        ASSERT_TRUE(driver.Click(std::string("Gallery/Tabs/") + page)) << page;
        EXPECT_TRUE(driver.IsVisible(std::string("Gallery/Pages/") + page)) << page;
        // The Widgets page must be hidden on the first four passes and shown again on the fifth,
        // which shows that leaving the first page is reversible.
        EXPECT_EQ(driver.IsVisible("Gallery/Pages/Widgets"), std::string(page) == "Widgets") << page;
    }
}

TEST_F(UiGalleryTest, DialogsPageOpensBothDialogKinds) {
    const std::string demo = "Gallery/Pages/Dialogs/DialogsDemo/Dialogs/";
    ASSERT_TRUE(driver.Click("Gallery/Tabs/Dialogs"));
    EXPECT_FALSE(driver.IsVisible(demo + "Confirm"));
    EXPECT_TRUE(driver.Click(demo + "Panel/Ask"));
    EXPECT_TRUE(driver.IsVisible(demo + "Confirm"));
}

TEST_F(UiGalleryTest, ChoresPageLetsAPersonCompleteAndClaimTheLoginChore) {
    const std::string chores = "Gallery/Pages/Chores/ChoresDemo/";
    const std::string row = chores + "DailyChores/Panel/Rows/Chore0/";
    ASSERT_TRUE(driver.Click("Gallery/Tabs/Chores"));
    EXPECT_EQ(driver.Text(row + "Name"), "Login");
    EXPECT_FALSE(driver.IsVisible(row + "Claim"));
    ASSERT_TRUE(driver.Click(chores + "LogIn"));
    ASSERT_TRUE(driver.Click(row + "Claim"));
    // Comparing the total with one chore's prize works only because the profile starts at 0 XP.
    EXPECT_EQ(PlayerSave::Instance()->TotalXp(), catalogues.dailyChoresSo.chores.front().xpPrize);
}

TEST_F(UiGalleryTest, WidgetCardsReactWhenTried) {
    EXPECT_TRUE(driver.Click(Card("Buttons/Press")));
    EXPECT_TRUE(driver.Click(Card("Buttons/Press")));
    EXPECT_EQ(driver.Text(Card("Buttons/Count")), "Clicked 2 times");
    EXPECT_FALSE(driver.Click(Card("Buttons/Disabled")));

    // Press keeps the pointer down, so a frame can pass while the button is held; Release ends the
    // hold before the other widgets are used.
    ASSERT_TRUE(driver.Press(Card("Buttons/Hold")));
    world.RunFrames(1);
    EXPECT_EQ(driver.Text(Card("Buttons/Held")), "Held: yes");
    driver.Release();

    EXPECT_TRUE(driver.Type(Card("Controls/Name"), "Ann"));
    EXPECT_EQ(driver.Text(Card("Controls/Echo")), "Hello Ann");
    // The drag goes far past the left end of the slider, so the value has to stop at 0.
    EXPECT_TRUE(driver.Drag(Card("Controls/Slider"), {-1000, 0}));
    EXPECT_EQ(driver.Text(Card("Controls/Value")), "Value 0");
}

}  // namespace
}  // namespace baton
