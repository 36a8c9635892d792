#include "vehicles/input/SteerWheelControlUI.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/input/DeviceInput.h"
#include "platform/ui/Button.h"

namespace baton {

float SteerWheelControlUI::GetHorizontalAxis() const {
    if (!(MaxSteerWheelAngle > 0.0f)) return 0.0f;
    return std::clamp(-angle_ / MaxSteerWheelAngle, -1.0f, 1.0f);
}

float SteerWheelControlUI::SignedAngle(glm::vec2 from, glm::vec2 to) {
    double lengths = std::sqrt(double(from.x) * from.x + double(from.y) * from.y) *
                     std::sqrt(double(to.x) * to.x + double(to.y) * to.y);
    if (lengths < 1e-15) return 0.0f;
    // Screen y grows downwards: flip it so counter-clockwise on screen is positive.
    double cross = double(from.x) * -to.y - double(-from.y) * to.x;
    double dot = double(from.x) * to.x + double(from.y) * to.y;
    return static_cast<float>(std::atan2(cross, dot) * 57.29577951308232);
}

glm::vec2 SteerWheelControlUI::Centre() const {
    const engine::ui::Button* wheel = SteerWheelButton.Get();
    return wheel ? wheel->ScreenRect().Center() : glm::vec2(0.0f);
}

void SteerWheelControlUI::Press(glm::vec2 pointer) { previous_ = Centre() - pointer; }

void SteerWheelControlUI::Start() {
    if (engine::ui::Button* wheel = SteerWheelButton.Get()) {
        pressed_ = wheel->OnPointerDown.Subscribe([this] {
            if (auto pointer = engine::DeviceInput::SteeringPointer()) Press(*pointer);
        });
    }
}

void SteerWheelControlUI::Update() {
    auto pointer = engine::DeviceInput::SteeringPointer();
    Advance(engine::Time::DeltaTime(), pointer.value_or(Centre() - previous_));
}

void SteerWheelControlUI::Advance(float dt, glm::vec2 pointer) {
    if (Held(SteerWheelButton)) {
        glm::vec2 now = Centre() - pointer;
        angle_ = std::clamp(angle_ + SignedAngle(previous_, now), -MaxSteerWheelAngle, MaxSteerWheelAngle);
        previous_ = now;
        return;
    }
    float back = SteerWheelToDefaultSpeed * dt;
    angle_ = angle_ > 0.0f ? std::max(0.0f, angle_ - back) : std::min(0.0f, angle_ + back);
}

}  // namespace baton
