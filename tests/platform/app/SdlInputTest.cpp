// Window events reaching the game: the mouse acting as one touch, fingers,
// keys for driving and for text, focus loss and quitting. A real window on a
// private virtual display (Xvfb) gives the event translation its true sizes.

#include "platform/app/AppWindow.h"
#include "platform/app/SdlInput.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace engine {
namespace {

/// An Xvfb server on a display number it picks itself; DISPLAY points at it while alive.
class VirtualDisplay {
public:
    // Starts the server as a child process and waits until it writes its display number to the
    // pipe. If Xvfb is missing, the pipe cannot be made or the server ends without writing, ready
    // stays false and the tests are skipped.
    VirtualDisplay() {
        int fds[2];
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0 || pipe(fds) != 0) {
            return;
        }
        pid = fork();
        if (pid == 0) {
            // Xvfb is told to report on descriptor 3, so the pipe's write end has to be at that
            // number before the program is replaced.
            dup2(fds[1], 3);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            // Reached only if exec fails. Unlike exit, it leaves the parent's exit handlers and
            // buffered output alone in this copy of the process.
            _exit(127);
        }
        // The parent must give up its own write end, or the read below would wait forever when the
        // server dies without writing.
        close(fds[1]);
        char number[16] = {};
        const ssize_t n = read(fds[0], number, sizeof number - 1);
        close(fds[0]);
        if (pid > 0 && n > 0) {
            // The number arrives with a newline, which is cut off: "99" and a newline make n = 3,
            // two characters are kept, and DISPLAY becomes ":99".
            setenv("DISPLAY", (":" + std::string(number, static_cast<std::size_t>(n) - 1)).c_str(), 1);
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
            ready = true;
        }
    }
    ~VirtualDisplay() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            // Collects the child after the signal, so no zombie is left and the server has really
            // ended.
            waitpid(pid, nullptr, 0);
        }
    }
    bool Ready() const { return ready; }

private:
    pid_t pid = -1;
    bool ready = false;
};

class SdlInputTest : public ::testing::Test {
protected:
    // One server serves the whole suite, while each test opens its own window on it.
    static void SetUpTestSuite() { display = std::make_unique<VirtualDisplay>(); }
    static void TearDownTestSuite() { display.reset(); }

    void SetUp() override {
        if (!display->Ready()) {
            // Skipping in SetUp also keeps the test body from running, so no test sees the null
            // window.
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no display to open a window on";
        }
        window = AppWindow::Create("input test", 640, 360);
        ASSERT_NE(window, nullptr);
        // The interface is laid out in drawable pixels, whereas SDL reports the mouse in window
        // units; WindowCentre converts between them.
        ui::UiSystem::Instance().SetScreenSize(glm::vec2(window->DrawableSize()));
        ui::UiSystem::Instance().Layout();
        // Key state is shared by the whole process, so keys left down by an earlier test must be
        // cleared.
        Keyboard::Reset();
    }
    void TearDown() override { ui::UiSystem::Instance().CancelPointers(); }

    /// The button's centre in window coordinates (what SDL reports for the mouse).
    glm::ivec2 WindowCentre(const ui::Widget& w) const {
        ui::UiSystem::Instance().Layout();
        // With a pixel ratio of 2, a centre at pixel (640, 360) becomes (320, 180) in the window.
        return glm::ivec2(w.ScreenRect().Center() / window->PixelRatio());
    }

    EventResult Send(SDL_Event e) { return HandleSdlEvent(e, *window); }

    EventResult Mouse(Uint32 type, glm::ivec2 at, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = at.x;
        e.button.y = at.y;
        return Send(e);
    }

    void Finger(Uint32 type, SDL_FingerID id, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        const glm::vec2 size(window->DrawableSize());
        // In a drawable 640 wide, x = 600 is sent as 0.9375.
        e.tfinger.x = at.x / size.x;  // SDL gives finger positions as shares of the window
        e.tfinger.y = at.y / size.y;
        Send(e);
    }

    void KeyEvent(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        // SDL fills in both: driving keys are read by position, editing keys by meaning.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        Send(e);
    }

    static inline std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<AppWindow> window;
    SceneManager scenes;
    ui::Canvas& canvas = ui::CreateCanvas(scenes.CreateScene("input"), "Root");
    ui::Button& button = ui::CreateButton(canvas, "Ok", "OK");
};

TEST_F(SdlInputTest, MouseClicksLikeOneTouchAndTouchMouseEchoesAreIgnored) {
    int clicks = 0;
    auto sub = button.OnClick.Subscribe([&] { ++clicks; });
    const glm::ivec2 at = WindowCentre(button);
    Mouse(SDL_MOUSEBUTTONDOWN, at, SDL_TOUCH_MOUSEID);  // SDL's copy of a finger: the finger counts
    EXPECT_FALSE(button.IsHeld());
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    EXPECT_TRUE(button.IsHeld());
    Mouse(SDL_MOUSEBUTTONUP, at);
    // Exactly one click: the ignored echo has not added a second.
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlInputTest, FingersPressWidgetsAndAreReportedAsTouches) {
    ui::UiSystem::Instance().Layout();
    const glm::vec2 at = button.ScreenRect().Center();
    Finger(SDL_FINGERDOWN, 7, at);
    Finger(SDL_FINGERDOWN, 8, {600, 300});
    EXPECT_TRUE(button.IsHeld());
    ASSERT_EQ(DeviceInput::Touches().size(), 2u);
    Finger(SDL_FINGERUP, 7, at);
    EXPECT_FALSE(button.IsHeld());
    ASSERT_EQ(DeviceInput::Touches().size(), 1u);
    // The finger that is left is number 8. Its position was turned into a share of the window and
    // back, hence the tolerance of one pixel.
    EXPECT_NEAR(DeviceInput::Touches()[0].x, 600, 1);
    Finger(SDL_FINGERUP, 8, {600, 300});
    EXPECT_TRUE(DeviceInput::Touches().empty());
}

TEST_F(SdlInputTest, KeysDriveAndTypeAndFocusLossLetsGo) {
    KeyEvent(SDL_KEYDOWN, SDLK_w);
    // No key-up follows for this one, so at the end only the loss of focus can release it.
    KeyEvent(SDL_KEYDOWN, SDLK_LEFT);
    EXPECT_TRUE(Keyboard::IsHeld(Key::W));
    KeyEvent(SDL_KEYUP, SDLK_w);
    EXPECT_FALSE(Keyboard::IsHeld(Key::W));

    ui::TextInput& name = ui::CreateTextInput(canvas, "Name", "");
    name.SetRect({0, -10}, {300, 60}, {0.5f, 1.0f});
    const glm::ivec2 at = WindowCentre(name);
    // The click gives the field the focus, without which the text and the backspace would not
    // reach it.
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Mouse(SDL_MOUSEBUTTONUP, at);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "Kai", sizeof text.text.text);
    Send(text);
    KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE);
    EXPECT_EQ(name.Text(), "Ka");

    // Pressed and not released, so the button is still held when the focus goes.
    Mouse(SDL_MOUSEBUTTONDOWN, WindowCentre(button));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    EXPECT_FALSE(button.IsHeld());
    EXPECT_FALSE(Keyboard::IsHeld(Key::Left));
}

TEST_F(SdlInputTest, ClosingTheWindowQuits) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Send(quit), EventResult::Quit);
    SDL_Event other{};
    other.type = SDL_MOUSEMOTION;
    EXPECT_EQ(Send(other), EventResult::Continue);
}

}  // namespace
}  // namespace engine
