#pragma once
/// Pointer and motion-sensor state as the app last reported it (main thread only):
/// the mouse position, the current touches (screen pixels, y down), whether this is
/// a mobile platform (touches rather than the mouse steer), and the accelerometer
/// reading in g when the device has one.
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class DeviceInput {
public:
    static void SetMousePosition(const glm::vec2& pixels);
    static glm::vec2 MousePosition();
    static void SetTouches(std::vector<glm::vec2> pixels);
    static const std::vector<glm::vec2>& Touches();
    static void SetMobile(bool mobile);
    static bool IsMobile();
    /// The pointer that steers: on a mobile platform the leftmost touch (smallest x),
    /// elsewhere the mouse; nothing on a mobile platform without touches.
    static std::optional<glm::vec2> SteeringPointer();

    /// Accelerometer reading in g (device x to the right), or nothing without a sensor.
    static void SetAcceleration(std::optional<glm::vec3> g);
    static std::optional<glm::vec3> Acceleration();

    static void Reset();
};

}  // namespace engine
