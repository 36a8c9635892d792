/*
 * Sorts SDL events by type and passes them on as engine state: keys to Keyboard, and mouse,
 * touches and acceleration to DeviceInput. An SDL finger event describes one finger, so fingers_
 * keeps the last position of each finger that is down, and the whole set is published after each
 * finger event. Sensor events are ignored until OpenAccelerometer has opened a sensor.
 */
#include "platform/input/SdlInputFeed.h"

#include <vector>

#include <SDL.h>

#include "platform/input/DeviceInput.h"
#include "platform/input/Keyboard.h"

namespace engine {
namespace {

// Dividing by this turns a reading of 9.80665 m/s² into 1 g.
constexpr float kStandardGravity = 9.80665f;

// Leaves key untouched when it returns false, so test the result before using it. Scancodes name
// physical positions, so Key::W stays in the same place on every keyboard layout.
bool KeyOf(SDL_Scancode code, Key& key) {
    switch (code) {
        case SDL_SCANCODE_LEFT:
            key = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            key = Key::Right;
            return true;
        case SDL_SCANCODE_UP:
            key = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            key = Key::Down;
            return true;
        case SDL_SCANCODE_W:
            key = Key::W;
            return true;
        case SDL_SCANCODE_A:
            key = Key::A;
            return true;
        case SDL_SCANCODE_S:
            key = Key::S;
            return true;
        case SDL_SCANCODE_D:
            key = Key::D;
            return true;
        case SDL_SCANCODE_SPACE:
            key = Key::Space;
            return true;
        case SDL_SCANCODE_LCTRL:
            key = Key::LeftControl;
            return true;
        case SDL_SCANCODE_RCTRL:
            key = Key::RightControl;
            return true;
        case SDL_SCANCODE_LSHIFT:
            key = Key::LeftShift;
            return true;
        case SDL_SCANCODE_ESCAPE:
            key = Key::Escape;
            return true;
        case SDL_SCANCODE_R:
            key = Key::R;
            return true;
        case SDL_SCANCODE_C:
            key = Key::C;
            return true;
        default:
            return false;
    }
}

}  // namespace

SdlInputFeed::~SdlInputFeed() {
    if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
}

bool SdlInputFeed::OpenAccelerometer() {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return false;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        sensor_ = SDL_SensorOpen(i);
        // The search ends at the first accelerometer, even when it fails to open.
        return sensor_ != nullptr;
    }
    return false;
}

void SdlInputFeed::PublishTouches() const {
    std::vector<glm::vec2> touches;
    touches.reserve(fingers_.size());
    // The map has no set order, so a touch's index does not identify its finger.
    for (const auto& [id, at] : fingers_) touches.push_back(at);
    DeviceInput::SetTouches(std::move(touches));
}

void SdlInputFeed::Feed(const SDL_Event& e, glm::vec2 windowSize, glm::vec2 pixelRatio) {
    Key key;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (KeyOf(e.key.keysym.scancode, key)) Keyboard::SetHeld(key, e.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            // A key released while another window has focus may send no key-up here, and would
            // otherwise stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Keyboard::Reset();
            break;
        case SDL_MOUSEMOTION:
            // A touch screen also sends mouse events for its fingers; those count as touches.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                DeviceInput::SetMousePosition(glm::vec2(float(e.motion.x), float(e.motion.y)) * pixelRatio);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
            // Adds a new finger or moves a known one; (0.5, 0.25) in an 800x600 window becomes
            // (400, 150).
            fingers_[e.tfinger.fingerId] = glm::vec2(e.tfinger.x, e.tfinger.y) * windowSize;
            PublishTouches();
            break;
        case SDL_FINGERUP:
            fingers_.erase(e.tfinger.fingerId);
            PublishTouches();
            break;
        case SDL_SENSORUPDATE:
            // Events carry the sensor's instance id, which differs from the device index used to
            // open it.
            if (sensor_ && e.sensor.which == SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(sensor_)))
                DeviceInput::SetAcceleration(glm::vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) /
                                             kStandardGravity);
            break;
        default:
            break;
    }
}

}  // namespace engine
