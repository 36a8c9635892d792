#include "platform/app/SdlInput.h"

#include "platform/app/AppWindow.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>

#include <optional>

namespace engine {

namespace {

/// Finger pointers start after the mouse (0) and the UiDriver's id.
constexpr int kFirstFingerPointer = 1000;

int FingerPointer(SDL_FingerID finger) { return kFirstFingerPointer + static_cast<int>(finger % 100000); }

glm::vec2 MousePixels(int x, int y, const AppWindow& window)
{
    return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * window.PixelRatio();
}

glm::vec2 FingerPixels(float x, float y, const AppWindow& window)
{
    return glm::vec2(x, y) * glm::vec2(window.DrawableSize());
}

std::optional<ui::Key> EditKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_BACKSPACE:
        return ui::Key::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return ui::Key::Enter;
    case SDLK_ESCAPE:
        return ui::Key::Escape;
    case SDLK_LEFT:
        return ui::Key::Left;
    case SDLK_RIGHT:
        return ui::Key::Right;
    default:
        return std::nullopt;
    }
}

void HandleWindowEvent(const SDL_WindowEvent& e, const AppWindow& window)
{
    auto& ui = ui::UiSystem::Instance();
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        ui.SetScreenSize(glm::vec2(window.DrawableSize()));
    } else if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        ui.CancelPointers();
    }
}

}  // namespace

EventResult HandleSdlEvent(const SDL_Event& event, const AppWindow& window)
{
    auto& ui = ui::UiSystem::Instance();
    switch (event.type) {
    case SDL_QUIT:
        return EventResult::Quit;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window, window);
        break;
    case SDL_MOUSEBUTTONDOWN:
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
        ui.PointerDown(FingerPointer(event.tfinger.fingerId), FingerPixels(event.tfinger.x, event.tfinger.y, window));
        break;
    case SDL_FINGERMOTION:
        ui.PointerMove(FingerPointer(event.tfinger.fingerId), FingerPixels(event.tfinger.x, event.tfinger.y, window));
        break;
    case SDL_FINGERUP:
        ui.PointerUp(FingerPointer(event.tfinger.fingerId), FingerPixels(event.tfinger.x, event.tfinger.y, window));
        break;
    case SDL_TEXTINPUT:
        ui.Text(event.text.text);
        break;
    case SDL_KEYDOWN:
        if (const auto key = EditKey(event.key.keysym.sym)) {
            ui.KeyPress(*key);
        }
        break;
    default:
        break;
    }
    return EventResult::Continue;
}

}  // namespace engine
