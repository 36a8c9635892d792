// Labels that follow profile values.
#include "menus/HardMoneyDisplay.h"
#include "menus/LevelDisplay.h"
#include "menus/SoftMoneyDisplay.h"
#include "menus/XpDisplay.h"

#include "data/PlLvlSpritesConfigSO.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {
namespace {

namespace ui = engine::ui;

// Checks labels that redraw themselves when a profile value changes. Display attaches a display
// component to a new label, Init draws the current value and starts following the profile, and
// Release ends that. The tests then only call profile setters and read the label text, so any new
// text must have come through the display's own update.
class ValueDisplayTest : public MenuTest {
protected:
    // The component shares the label's game object. Init is left to the caller, so a test can set
    // further fields first, as the level test does with its sprites.
    template <class D>
    D& Display(const std::string& name) {
        ui::Label& label = ui::CreateLabel(canvas, name, "");
        D& display = *label.GetGameObject().AddComponent<D>();
        display.text = &label;
        return display;
    }
};

TEST_F(ValueDisplayTest, MoneyDisplaysGroupThousandsAndShowNothingForZero) {
    PlayerSave& profile = LoadProfile();
    auto& soft = Display<SoftMoneyDisplay>("Soft");
    auto& hard = Display<HardMoneyDisplay>("Hard");
    soft.Init();
    hard.Init();
    // Zero leaves the number out, but the soft money prefix remains; hard money has no prefix and
    // ends up empty.
    EXPECT_EQ(driver.Text("Root/Soft"), "$ ");
    EXPECT_EQ(driver.Text("Root/Hard"), "");
    // The cases cover two separators, the largest amount without one, and a negative amount whose
    // sign stays in front of the grouped digits.
    const std::pair<int, const char*> cases[] = {{1234567, "1,234,567"}, {999, "999"}, {-1500, "-1,500"}};
    for (const auto& [amount, text] : cases) {
        profile.SetSoftMoney(amount);
        profile.SetHardMoney(amount);
        EXPECT_EQ(driver.Text("Root/Soft"), std::string("$ ") + text);
        EXPECT_EQ(driver.Text("Root/Hard"), text);
    }
}

TEST_F(ValueDisplayTest, ReleasedDisplayStopsFollowing) {
    PlayerSave& profile = LoadProfile();
    auto& xp = Display<XpDisplay>("Xp");
    xp.Init();
    profile.SetTotalXp(450);
    EXPECT_EQ(driver.Text("Root/Xp"), "450");
    xp.Release();
    profile.SetTotalXp(900);
    EXPECT_EQ(driver.Text("Root/Xp"), "450");
}

TEST_F(ValueDisplayTest, LevelChangeThroughXpRedrawsNumberAndBothBadges) {
    PlayerSave& profile = LoadProfile();
    PlLvlSpritesConfigSO badges;
    badges.iconSprites = {"icon0", "icon1", "icon2"};
    badges.bgSprites = {"bg0", "bg1"};
    auto& level = Display<LevelDisplay>("Level");
    level.plLvlSpritesConfigSO = &badges;
    level.levelIconImage = &ui::Create<ui::Image>(canvas, "Icon");
    level.levelBackgroundImage = &ui::Create<ui::Image>(canvas, "Bg");
    level.Init();
    EXPECT_EQ(driver.Text("Root/Level"), "0");
    // Level 2 picks icon2 by index, while the background list ends at index 1 and therefore stays
    // on bg1.
    profile.SetTotalXp(600);  // level 2
    EXPECT_EQ(driver.Text("Root/Level"), "2");
    EXPECT_EQ(level.levelIconImage->Sprite(), "icon2");
    EXPECT_EQ(level.levelBackgroundImage->Sprite(), "bg1");  // clamped to the shorter array

    // This display has no images assigned, so a level change must still update the number without
    // them.
    auto& bare = Display<LevelDisplay>("BareLevel");
    bare.plLvlSpritesConfigSO = &badges;
    bare.Init();
    profile.SetTotalXp(1200);
    EXPECT_EQ(driver.Text("Root/BareLevel"), "3");
}

TEST_F(ValueDisplayTest, InitWithoutProfileIsLogged) {
    auto& soft = Display<SoftMoneyDisplay>("Soft");
    // No profile was loaded, so Init logs the problem and leaves the label as created, without
    // even the "$ " prefix.
    soft.Init();
    EXPECT_TRUE(log.Contains("started before the player profile was loaded"));
    EXPECT_EQ(driver.Text("Root/Soft"), "");
}

}  // namespace
}  // namespace baton::test
