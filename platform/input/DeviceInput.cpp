/*
 * Holds the last reported pointer and sensor values in one function-local state; each setter
 * overwrites its value and keeps no history. SteeringPointer picks between mouse and touches at
 * the time of the call, so changing the mobile flag takes effect at once.
 */
#include "platform/input/DeviceInput.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
    glm::vec2 mouse{0.0f};
    std::vector<glm::vec2> touches;
    bool mobile = false;
    std::optional<glm::vec3> acceleration;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

void DeviceInput::SetMousePosition(const glm::vec2& pixels) { Current().mouse = pixels; }
glm::vec2 DeviceInput::MousePosition() { return Current().mouse; }
void DeviceInput::SetTouches(std::vector<glm::vec2> pixels) { Current().touches = std::move(pixels); }
// Refers to the stored list itself, so a later SetTouches or Reset changes what the caller sees.
const std::vector<glm::vec2>& DeviceInput::Touches() { return Current().touches; }
void DeviceInput::SetMobile(bool mobile) { Current().mobile = mobile; }
bool DeviceInput::IsMobile() { return Current().mobile; }

std::optional<glm::vec2> DeviceInput::SteeringPointer() {
    if (!Current().mobile) return Current().mouse;
    const auto& t = Current().touches;
    if (t.empty()) return std::nullopt;
    // Safe to dereference because the empty list returned above. Touches at x = 300 and 120 give
    // the one at 120; on a tie the earlier entry wins.
    return *std::min_element(t.begin(), t.end(), [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
}

void DeviceInput::SetAcceleration(std::optional<glm::vec3> g) { Current().acceleration = g; }
std::optional<glm::vec3> DeviceInput::Acceleration() { return Current().acceleration; }

void DeviceInput::Reset() { Current() = State{}; }

}  // namespace engine
