#include "platform/app/SdlInput.h"

#include "platform/app/AppWindow.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>

#include <map>
#include <optional>
#include <vector>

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
    default:
        return std::nullopt;
    }
}

/// Where each finger on the screen is now, drawable px.
std::map<SDL_FingerID, glm::vec2>& Fingers()
{
    static std::map<SDL_FingerID, glm::vec2> fingers;
    return fingers;
}

void PublishTouches()
{
    std::vector<glm::vec2> touches;
    for (const auto& [id, position] : Fingers()) {
        touches.push_back(position);
    }
    DeviceInput::SetTouches(std::move(touches));
}

std::optional<Key> DrivingKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_w: return Key::W;
    case SDLK_a: return Key::A;
    case SDLK_s: return Key::S;
    case SDLK_d: return Key::D;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_r: return Key::R;
    case SDLK_c: return Key::C;
    default: return std::nullopt;
    }
}

void HandleKey(const SDL_KeyboardEvent& e)
{
    if (const auto key = DrivingKey(e.keysym.sym)) {
        Keyboard::SetHeld(*key, e.type == SDL_KEYDOWN);
    }
    if (e.type != SDL_KEYDOWN) {
        return;
    }
    if (const auto key = EditKey(e.keysym.sym)) {
        ui::UiSystem::Instance().KeyPress(*key);
    }
}

void HandleFinger(const SDL_TouchFingerEvent& e, const AppWindow& window)
{
    auto& ui = ui::UiSystem::Instance();
    const glm::vec2 at = FingerPixels(e.x, e.y, window);
    const int pointer = FingerPointer(e.fingerId);
    if (e.type == SDL_FINGERUP) {
        Fingers().erase(e.fingerId);
        ui.PointerUp(pointer, at);
    } else {
        Fingers()[e.fingerId] = at;
        if (e.type == SDL_FINGERDOWN) {
            ui.PointerDown(pointer, at);
        } else {
            ui.PointerMove(pointer, at);
        }
    }
    PublishTouches();
}

void HandleSensor(const SDL_SensorEvent& e)
{
    SDL_Sensor* sensor = SDL_SensorFromInstanceID(e.which);
    if (sensor && SDL_SensorGetType(sensor) == SDL_SENSOR_ACCEL) {
        DeviceInput::SetAcceleration(glm::vec3(e.data[0], e.data[1], e.data[2]) / SDL_STANDARD_GRAVITY);
    }
}

void HandleWindowEvent(const SDL_WindowEvent& e, const AppWindow& window)
{
    auto& ui = ui::UiSystem::Instance();
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        ui.SetScreenSize(glm::vec2(window.DrawableSize()));
    } else if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        ui.CancelPointers();
        Keyboard::Reset();
    }
}

}  // namespace

void OpenDevices()
{
    const char* platform = SDL_GetPlatform();
    DeviceInput::SetMobile(SDL_strcmp(platform, "Android") == 0 || SDL_strcmp(platform, "iOS") == 0);
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
        return;  // no sensors on this machine: steering by accelerometer is simply unavailable
    }
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL && SDL_SensorOpen(i)) {
            return;
        }
    }
}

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
            const glm::vec2 at = MousePixels(event.motion.x, event.motion.y, window);
            DeviceInput::SetMousePosition(at);
            ui.PointerMove(0, at);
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
    case SDL_SENSORUPDATE:
        HandleSensor(event.sensor);
        break;
    default:
        break;
    }
    return EventResult::Continue;
}

}  // namespace engine
