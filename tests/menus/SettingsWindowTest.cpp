// The settings window as a player uses it: tabs, volume slider, option buttons; every change
// saved at once.
#include "menus/SettingsWindow.h"

#include "menus/SettingsWindowBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {
namespace {

// Plays through the settings window on a demo canvas: switching tabs, moving the volume slider and
// picking controls or speed units. The fixture loads a profile and builds the demo, which leaves
// the window open, so tests can click at once. Selection is read from button sprites, while
// effects are checked through profile events and StoredProfile. No test saves explicitly, so a
// stored value shows that the window's own handler wrote it.
constexpr const char* kSelected = "ui/option_selected";
constexpr const char* kGame = "Root/SettingsDemo/Settings/Panel/Game/Content/";

class SettingsWindowTest : public MenuTest {
protected:
    /// Whether each named option button of the game tab shows the selected picture.
    std::vector<bool> Marks(std::initializer_list<const char*> names) {
        std::vector<bool> marks;
        for (const char* name : names) {
            // An option has no selected flag to ask for here; its sprite is the evidence. The
            // pointer from Find is used directly, so each name must exist under the Game tab.
            marks.push_back(driver.Find<engine::ui::Button>(std::string(kGame) + name)->Sprite() == kSelected);
        }
        return marks;
    }
    std::vector<bool> ControlMarks() { return Marks({"Arrows", "SteeringWheel", "Gyroscope"}); }
    std::vector<bool> SpeedMarks() { return Marks({"Kmh", "Mph"}); }

    // Must stay above manager: members are initialised in declaration order, and the window built
    // there fills its widgets from the loaded profile.
    PlayerSave& profile = LoadProfile();
    WindowManager& manager = BuildSettingsDemo(canvas);
};

TEST_F(SettingsWindowTest, FreshProfileShowsFullVolumeStoredControlsAndKmh) {
    EXPECT_TRUE(driver.IsVisible("Root/SettingsDemo/Settings/Panel/Audio/Content/Volume"));
    EXPECT_EQ(driver.Text("Root/SettingsDemo/Settings/Panel/Audio/Content/VolumeValue"), "100");
    // The Game options exist but stay hidden until their tab is clicked, because the window opens
    // on Audio.
    EXPECT_FALSE(driver.IsVisible(std::string(kGame) + "Arrows"));
    ASSERT_TRUE(driver.Click("Root/SettingsDemo/Settings/Panel/Tabs/Game"));
    EXPECT_TRUE(driver.IsVisible(std::string(kGame) + "Arrows"));
    EXPECT_EQ(ControlMarks(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(SpeedMarks(), (std::vector<bool>{true, false}));
}

TEST_F(SettingsWindowTest, ChoicesAreMarkedAppliedAndSavedAtOnce) {
    // Declared before the subscription so that it is destroyed after it; the handler writes to it
    // by reference.
    std::vector<ControlType> raised;
    auto sub = PlayerSave::EOnSetControlType.Subscribe([&](ControlType t) { raised.push_back(t); });
    ASSERT_TRUE(driver.Click("Root/SettingsDemo/Settings/Panel/Tabs/Game"));
    ASSERT_TRUE(driver.Click(std::string(kGame) + "SteeringWheel"));
    ASSERT_TRUE(driver.Click(std::string(kGame) + "Mph"));
    EXPECT_EQ(ControlMarks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(SpeedMarks(), (std::vector<bool>{false, true}));
    // Exactly one entry: the click on Mph must not raise the control event.
    EXPECT_EQ(raised, std::vector<ControlType>{ControlType::SteeringWheel});
    const auto stored = StoredProfile();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ControlType(), ControlType::SteeringWheel);
    EXPECT_TRUE(stored->mphSpeed);
    // Going back to Kmh tests the other direction, which a handler that could only switch mph on
    // would fail.
    ASSERT_TRUE(driver.Click(std::string(kGame) + "Kmh"));
    EXPECT_FALSE(StoredProfile()->mphSpeed);
}

TEST_F(SettingsWindowTest, VolumeSliderWritesTheProfileAndTheLabel) {
    std::vector<float> raised;
    auto sub = PlayerSave::EOnSetMusicVol.Subscribe([&](float v) { raised.push_back(v); });
    auto* slider = driver.Find<engine::ui::Slider>("Root/SettingsDemo/Settings/Panel/Audio/Content/Volume");
    // The slider is dereferenced from here on, so a wrong path has to end the test.
    ASSERT_TRUE(slider);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);  // set silently from the profile
    EXPECT_TRUE(raised.empty());
    // The distance is meant to overshoot: a drag far past the left end must stop at 0 instead of
    // going negative.
    ASSERT_TRUE(driver.Drag("Root/SettingsDemo/Settings/Panel/Audio/Content/Volume", {-1000.0f, 0.0f}));
    EXPECT_EQ(driver.Text("Root/SettingsDemo/Settings/Panel/Audio/Content/VolumeValue"), "0");
    // A drag may raise several values on its way, so only the last one is compared.
    EXPECT_FLOAT_EQ(raised.back(), 0.0f);
    EXPECT_FLOAT_EQ(StoredProfile()->MusicVol(), 0.0f);
    // Setting the value from code has to refresh the label as dragging does; the label shows
    // percent, so 0.5 reads "50".
    slider->SetValue(0.5f);
    EXPECT_EQ(driver.Text("Root/SettingsDemo/Settings/Panel/Audio/Content/VolumeValue"), "50");
}

TEST_F(SettingsWindowTest, EveryOpeningStartsOnTheAudioTab) {
    ASSERT_TRUE(driver.Click("Root/SettingsDemo/Settings/Panel/Tabs/Info"));
    EXPECT_TRUE(driver.IsVisible("Root/SettingsDemo/Settings/Panel/Info/Content/Version"));
    EXPECT_EQ(driver.Text("Root/SettingsDemo/Settings/Panel/Info/Content/Version"), "Version 1.0");
    ASSERT_TRUE(driver.Click("Root/SettingsDemo/Settings/Panel/Back"));
    EXPECT_FALSE(driver.IsVisible("Root/SettingsDemo/Settings/Panel"));
    // Reopened through the manager instead of the Open button, after leaving from Info, to show
    // that the last tab is not remembered.
    manager.Open(WindowID::Settings, true);
    EXPECT_TRUE(driver.IsVisible("Root/SettingsDemo/Settings/Panel/Audio/Content/Volume"));
    EXPECT_FALSE(driver.IsVisible("Root/SettingsDemo/Settings/Panel/Info/Content/Version"));
}

TEST_F(SettingsWindowTest, BackClosesTheWindowAndTheOpenButtonBringsItBack) {
    ASSERT_TRUE(driver.Click("Root/SettingsDemo/Settings/Panel/Back"));
    EXPECT_FALSE(driver.IsVisible("Root/SettingsDemo/Settings/Panel"));
    ASSERT_TRUE(driver.Click("Root/SettingsDemo/Open"));
    EXPECT_TRUE(driver.IsVisible("Root/SettingsDemo/Settings/Panel/Audio/Content/Volume"));
}

}  // namespace
}  // namespace baton::test
