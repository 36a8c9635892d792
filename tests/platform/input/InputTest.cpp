// Device state fed from SDL events, and the named axes over the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/core/LogCapture.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/InputAxes.h"
#include "platform/input/Keyboard.h"
#include "platform/input/SdlInputFeed.h"

namespace engine {
namespace {

// Keyboard, DeviceInput and InputAxes are used without an instance, so what one test sets would
// carry into the next. The axes test, for one, ends with both arrow keys held and an override in
// place; TearDown clears this even when an assertion fails.
class InputTest : public ::testing::Test {
protected:
    void TearDown() override {
        Keyboard::Reset();
        DeviceInput::Reset();
        InputAxes::Reset();
    }
};

// The event starts zeroed, so the fields not set here hold no stray values.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

// x and y are fractions of the window, as SDL reports touches, not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(InputTest, KeysAndFingersFromSdlReachTheInputState) {
    SdlInputFeed feed;
    glm::vec2 window(1000, 500);
    feed.Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LCTRL), window);
    EXPECT_TRUE(Keyboard::ControlHeld());
    feed.Feed(KeyEvent(SDL_KEYUP, SDL_SCANCODE_LCTRL), window);
    EXPECT_FALSE(Keyboard::ControlHeld());
    feed.Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W), window);
    // W is still down and gets no key-up event here; losing focus alone has to release it.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    feed.Feed(focus, window);
    EXPECT_FALSE(Keyboard::IsHeld(Key::W));  // no key stays stuck after alt-tab

    DeviceInput::SetMobile(true);
    // In a 1000 by 500 window this finger is at (800, 250) and the next one at (200, 200). The
    // second lands later but further left, so it takes over the steering.
    feed.Feed(Finger(SDL_FINGERDOWN, 1, 0.8f, 0.5f), window);
    feed.Feed(Finger(SDL_FINGERDOWN, 2, 0.2f, 0.4f), window);
    ASSERT_TRUE(DeviceInput::SteeringPointer());
    EXPECT_EQ(*DeviceInput::SteeringPointer(), glm::vec2(200, 200));  // the leftmost touch, in pixels
    // Lifting the leftmost finger hands the steering back to the one still down.
    feed.Feed(Finger(SDL_FINGERUP, 2, 0.2f, 0.4f), window);
    EXPECT_EQ(*DeviceInput::SteeringPointer(), glm::vec2(800, 250));
    feed.Feed(Finger(SDL_FINGERUP, 1, 0.8f, 0.5f), window);
    EXPECT_FALSE(DeviceInput::SteeringPointer());
    DeviceInput::SetMobile(false);
    EXPECT_TRUE(DeviceInput::SteeringPointer());  // the mouse steers off mobile
}

TEST_F(InputTest, AxesReadTheirKeysUnlessOverriddenAndUnknownNamesLogOnce) {
    // The first list pulls towards +1 and the second towards -1, so Left alone gives -1.
    InputAxes::Define("Steer", {Key::Right}, {Key::Left});
    Keyboard::SetHeld(Key::Left, true);
    EXPECT_FLOAT_EQ(InputAxes::Value("Steer"), -1.0f);
    Keyboard::SetHeld(Key::Right, true);
    EXPECT_FLOAT_EQ(InputAxes::Value("Steer"), 0.0f);  // both: they cancel
    InputAxes::SetOverride("Steer", 2.0f);
    EXPECT_FLOAT_EQ(InputAxes::Value("Steer"), 1.0f);  // clamped
    // NaN fails every ordered comparison, so a plain clamp may let it through; the axis must read
    // 0 instead.
    InputAxes::SetOverride("Steer", std::nanf(""));
    EXPECT_FLOAT_EQ(InputAxes::Value("Steer"), 0.0f);
    LogCapture log;
    EXPECT_FLOAT_EQ(InputAxes::Value("Nitro"), 0.0f);
    // The second read is there to show that it adds no second log line, which is why the lines are
    // counted below.
    InputAxes::Value("Nitro");
    std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("Input axis not defined: Nitro") != std::string::npos; }),
              1);
}

}  // namespace
}  // namespace engine
