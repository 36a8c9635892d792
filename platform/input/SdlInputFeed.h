#pragma once
/// Feeds SDL's window events into the engine's input state (Keyboard, DeviceInput):
/// the driving keys, the mouse position, the current touches (in window pixels) and
/// the accelerometer (converted from m/s² to g). The app calls Feed for every event
/// it polls; events of other kinds are ignored.
#include <unordered_map>

#include <glm/vec2.hpp>

union SDL_Event;

namespace engine {

class SdlInputFeed {
public:
    /// `windowSize` in pixels turns SDL's normalised finger positions into pixels;
    /// `pixelRatio` (pixels per screen coordinate, above 1 on high-DPI screens) turns
    /// SDL's mouse coordinates into the same pixels.
    void Feed(const SDL_Event& event, glm::vec2 windowSize, glm::vec2 pixelRatio = glm::vec2(1.0f));
    /// Starts reading the first accelerometer, when the device has one. True on success.
    bool OpenAccelerometer();
    ~SdlInputFeed();

private:
    void PublishTouches() const;

    std::unordered_map<long long, glm::vec2> fingers_;
    void* sensor_ = nullptr;
};

}  // namespace engine
