/*
 * Routes each SDL event two ways: to the device feed that the driving input reads, and to the
 * widget layer as pointer, text or key input. HandleSdlEvent is the entry point; it feeds the
 * device state first and then dispatches on the event type, converting positions to drawable
 * pixels on the way. Minimising and mobile background events meet in SetPaused, which keeps the
 * last state so that overlapping causes raise one pause. The only result the frame loop has to act
 * on is Quit.
 */
#include "platform/app/SdlInput.h"

#include "platform/app/AppWindow.h"
#include "platform/core/ApplicationPause.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/SdlInputFeed.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>

#include <optional>

namespace engine {

namespace {

/// Finger pointers start after the mouse (0) and the UiDriver's id.
constexpr int kFirstFingerPointer = 1000;

// The remainder brings SDL's 64-bit finger id into int range: finger 7 becomes pointer 1007 and
// finger 250003 becomes pointer 51003.
int FingerPointer(SDL_FingerID finger) { return kFirstFingerPointer + static_cast<int>(finger % 100000); }

// SDL gives mouse positions in window coordinates, so they are scaled by the pixel ratio: at ratio
// 2, (100, 50) becomes (200, 100).
glm::vec2 MousePixels(int x, int y, const AppWindow& window) {
    return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * window.PixelRatio();
}

// Finger positions arrive as fractions of the window, so they are multiplied by the drawable size
// instead: x = 0.5 on a 1280 px drawable is 640.
glm::vec2 FingerPixels(float x, float y, const AppWindow& window) {
    return glm::vec2(x, y) * glm::vec2(window.DrawableSize());
}

/// Held keys, touches and the accelerometer for the driving input. Never destroyed: its
/// sensor must not be closed after SDL itself has shut down at exit.
SdlInputFeed& DeviceFeed() {
    static auto* feed = new SdlInputFeed;
    return *feed;
}

// Covers only keys that produce no usable text. Other keys return nullopt here, and what they type
// arrives separately as SDL_TEXTINPUT.
std::optional<ui::Key> EditKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return ui::Key::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return ui::Key::Enter;
        case SDLK_ESCAPE:
            return ui::Key::Escape;
        default:
            return std::nullopt;
    }
}

void HandleKey(const SDL_KeyboardEvent& e) {
    // Widgets act on presses alone. SDL repeats SDL_KEYDOWN while a key is held and repeats are
    // not filtered out, so holding Backspace keeps deleting.
    if (e.type != SDL_KEYDOWN) {
        return;
    }
    if (const auto key = EditKey(e.keysym.sym)) {
        ui::UiSystem::Instance().KeyPress(*key);
    }
}

void HandleFinger(const SDL_TouchFingerEvent& e, const AppWindow& window) {
    auto& ui = ui::UiSystem::Instance();
    const glm::vec2 at = FingerPixels(e.x, e.y, window);
    const int pointer = FingerPointer(e.fingerId);
    if (e.type == SDL_FINGERUP) {
        ui.PointerUp(pointer, at);
    } else if (e.type == SDL_FINGERDOWN) {
        ui.PointerDown(pointer, at);
    } else {
        ui.PointerMove(pointer, at);
    }
}

/// Raises the pause event on a change only: a minimised window that also loses the phone's
/// foreground pauses once.
void SetPaused(bool paused) {
    // Starts as not paused, so a restore or foreground event with no pause before it raises
    // nothing.
    static bool current = false;
    if (paused == current) return;
    current = paused;
    ApplicationPause().Invoke(paused);
}

void HandleWindowEvent(const SDL_WindowEvent& e, const AppWindow& window) {
    auto& ui = ui::UiSystem::Instance();
    if (e.event == SDL_WINDOWEVENT_MINIMIZED || e.event == SDL_WINDOWEVENT_RESTORED) {
        SetPaused(e.event == SDL_WINDOWEVENT_MINIMIZED);
    } else if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        ui.SetScreenSize(glm::vec2(window.DrawableSize()));
    } else if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // A button released while another window has the focus may not be reported here, so
        // pointers still down are cancelled instead of waiting for their release.
        ui.CancelPointers();
    }
}

}  // namespace

void OpenDevices() {
    const char* platform = SDL_GetPlatform();
    DeviceInput::SetMobile(SDL_strcmp(platform, "Android") == 0 || SDL_strcmp(platform, "iOS") == 0);
    // Without an accelerometer, steering by tilt is simply unavailable.
    DeviceFeed().OpenAccelerometer();
}

EventResult HandleSdlEvent(const SDL_Event& event, const AppWindow& window) {
    // Runs before the switch so that the device state sees every event, including the types the
    // switch ignores.
    DeviceFeed().Feed(event, glm::vec2(window.DrawableSize()), window.PixelRatio());
    auto& ui = ui::UiSystem::Instance();
    switch (event.type) {
        case SDL_QUIT:
            return EventResult::Quit;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window, window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(event.type == SDL_APP_WILLENTERBACKGROUND);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events synthesised from touch are dropped because the finger already arrives
            // as its own pointer; this backs up the hint set in AppWindow::Init.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                ui.PointerDown(0, MousePixels(event.button.x, event.button.y, window));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                ui.PointerUp(0, MousePixels(event.button.x, event.button.y, window));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                ui.PointerMove(0, MousePixels(event.motion.x, event.motion.y, window));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger, window);
            break;
        case SDL_TEXTINPUT:
            ui.Text(event.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            break;
        default:
            break;
    }
    return EventResult::Continue;
}

}  // namespace engine
