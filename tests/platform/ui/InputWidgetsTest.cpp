// Sliders, toggles, text fields and touch drag areas, driven as a player would.

#include "UiFixture.h"

#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TouchDragArea.h"

#include <vector>

namespace engine::ui::test {
namespace {

TEST_F(UiTest, SliderFollowsThePointerAndClampsSetValues) {
    Slider& volume = Create<Slider>(canvas, "Volume");
    volume.SetRect({100, 100}, {400, 40});
    volume.SetRange(0, 10);
    std::vector<float> changes;
    auto sub = volume.OnValueChanged.Subscribe([&](float v) { changes.push_back(v); });

    // The track is 400 wide for a range of 10, so 100 is worth 2.5 and the value ends at 5 + 2.5 =
    // 7.5.
    EXPECT_TRUE(driver.Drag("Root/Volume", {100, 0}));  // from the middle (5) a quarter further
    EXPECT_FLOAT_EQ(volume.Value(), 7.5f);
    volume.SetValue(42);
    EXPECT_FLOAT_EQ(volume.Value(), 10);
    volume.SetValue(10);  // unchanged: no event
    volume.SetWholeNumbers(true);
    // Brought to the whole number 3, which raises the last event this test expects.
    volume.SetValue(3.4f);
    EXPECT_FLOAT_EQ(volume.Value(), 3);
    // Counted before the silent set, so an unwanted event would show in the size, and changes
    // would no longer end with 3.
    const auto raised = changes.size();
    volume.SetValueWithoutNotify(8);
    EXPECT_FLOAT_EQ(volume.Value(), 8);
    EXPECT_EQ(changes.size(), raised);
    EXPECT_FLOAT_EQ(changes.front(), 5);  // the press itself moved the handle to the middle
    EXPECT_FLOAT_EQ(changes.back(), 3);
}

TEST_F(UiTest, ToggleFlipsOnClickAndSilentSetStaysQuiet) {
    Toggle& sound = CreateToggle(canvas, "Sound", "Sound");
    std::vector<bool> changes;
    auto sub = sound.OnValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
    EXPECT_TRUE(driver.Click("Root/Sound"));
    EXPECT_TRUE(sound.IsOn());
    sound.SetIsOnWithoutNotify(false);
    // The toggle is already off after the silent set, so this changes nothing and raises no event;
    // the click's true stays the only entry.
    sound.SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_EQ(driver.Text("Root/Sound/Text"), "Sound");
}

TEST_F(UiTest, TextFieldTakesTypedTextWithinItsLimit) {
    TextInput& name = CreateTextInput(canvas, "Name", "Your name");
    name.SetCharacterLimit(5);
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    auto a = name.OnValueChanged.Subscribe([&](const std::string& t) { changes.push_back(t); });
    auto b = name.OnEndEdit.Subscribe([&](const std::string& t) { ends.push_back(t); });

    // Without the line break the text has 8 code points, and the first five are Z, o, ë, R, a.
    // They take 6 bytes, so a limit counted in bytes would have stopped at "ZoëR".
    EXPECT_TRUE(driver.Type("Root/Name", "Zoë\nRacer"));  // line break dropped, cut at 5 code points
    EXPECT_EQ(name.Text(), "ZoëRa");
    EXPECT_EQ(ends, (std::vector<std::string>{"ZoëRa"}));
    EXPECT_FALSE(name.IsFocused());

    // Typing ended the edit and dropped the focus, so the field must be clicked again before it
    // takes key presses.
    EXPECT_TRUE(driver.Click("Root/Name"));
    auto& ui = UiSystem::Instance();
    // The text goes from "ZoëRa" to "ZoëR", "Zoë" and then "Zo".
    for (int i = 0; i < 3; ++i) {
        ui.KeyPress(Key::Backspace);  // removes whole code points, the two-byte ë included
    }
    EXPECT_EQ(name.Text(), "Zo");
    name.SetTextWithoutNotify("Max");
    EXPECT_EQ(driver.Text("Root/Name"), "Max");
    // The last event comes from the third Backspace; setting "Max" raised none.
    EXPECT_EQ(changes.back(), "Zo");
}

TEST_F(UiTest, TextFieldEndsItsEditWhenFocusMovesOrItHides) {
    TextInput& name = CreateTextInput(canvas, "Name", "");
    int ends = 0;
    auto sub = name.OnEndEdit.Subscribe([&](const std::string&) { ++ends; });
    EXPECT_TRUE(driver.Click("Root/Name"));
    EXPECT_TRUE(name.IsFocused());
    // The pointer events below go straight to the UI system and not through the driver, so the
    // layout is brought up to date by hand first.
    UiSystem::Instance().Layout();
    UiSystem::Instance().PointerDown(0, {1200, 700});  // a press on empty space
    UiSystem::Instance().PointerUp(0, {1200, 700});
    EXPECT_FALSE(name.IsFocused());
    EXPECT_TRUE(driver.Click("Root/Name"));
    name.SetActive(false);
    UiSystem::Instance().Text("x");  // nobody is focused any more
    EXPECT_EQ(name.Text(), "");
    // One end comes from the press on empty space and one from hiding the focused field; the stray
    // text adds none.
    EXPECT_EQ(ends, 2);
}

TEST_F(UiTest, TouchDragAreaReportsDownDeltasAndOneEnd) {
    TouchDragArea& zone = Create<TouchDragArea>(canvas, "Zone");
    zone.Stretch();
    std::vector<glm::vec2> deltas;
    int downs = 0;
    int ends = 0;
    auto a = zone.OnPointerDown.Subscribe([&](glm::vec2) { ++downs; });
    auto b = zone.OnDrag.Subscribe([&](glm::vec2 d) { deltas.push_back(d); });
    auto c = zone.OnEndDrag.Subscribe([&] { ++ends; });

    EXPECT_TRUE(driver.Drag("Root/Zone", {120, -30}, 4));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(deltas.size(), 4u);  // every move from the first pixel, none lost to the threshold
    // The sum is checked rather than each step, so the test doesn't depend on how the driver
    // splits the path, only on no movement being lost.
    glm::vec2 sum{0.0f};
    for (glm::vec2 d : deltas) {
        sum += d;
    }
    EXPECT_FLOAT_EQ(sum.x, 120);
    EXPECT_FLOAT_EQ(sum.y, -30);

    // Press and release without movement take ends from 1 to 2, so code that waits for the end
    // event isn't left hanging after a tap.
    EXPECT_TRUE(driver.Click("Root/Zone"));  // a tap still ends
    EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace engine::ui::test
