/*
 * Turns dragging around an on-screen wheel into steering and draws that wheel from dots. A press
 * stores the vector from pointer to centre, and while the button is held Advance adds the angle
 * between the stored and the new vector to angle_; after release angle_ runs back to zero. Angles
 * are in degrees, counter-clockwise positive, and both the steering axis and the graphic follow
 * this one value.
 */
#include "vehicles/input/SteerWheelControlUI.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/input/DeviceInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawContext.h"

namespace baton {

namespace {

constexpr float kDegreesToRadians = 0.017453292519943295f;

}  // namespace

glm::vec2 SteerWheelGraphic::PointOnSpoke(float degrees, float along) const {
    const engine::ui::Rect& r = ScreenRect();
    const float radius = 0.5f * std::min(r.Width(), r.Height()) * along;
    const float a = (angle_ + degrees) * kDegreesToRadians;
    // Counter-clockwise on a y-down screen: the top point moves left first.
    return r.Center() + radius * glm::vec2(-std::sin(a), -std::cos(a));
}

glm::vec2 SteerWheelGraphic::MarkPosition() const { return PointOnSpoke(0.0f, 0.9f); }

void SteerWheelGraphic::Draw(engine::ui::DrawContext& ctx) const {
    const engine::ui::Rect& r = ScreenRect();
    const float radius = 0.5f * std::min(r.Width(), r.Height());
    const float dot = radius * 0.09f;
    constexpr int kRimDots = 36;
    for (int i = 0; i < kRimDots; ++i) ctx.FillCircle(PointOnSpoke(360.0f * i / kRimDots, 0.9f), dot, rimColor);
    for (float spoke : {90.0f, 180.0f, 270.0f})
        for (float along = 0.2f; along < 0.85f; along += 0.13f)
            ctx.FillCircle(PointOnSpoke(spoke, along), dot * 0.8f, rimColor);
    ctx.FillCircle(r.Center(), radius * 0.22f, rimColor);
    ctx.FillCircle(MarkPosition(), dot * 1.3f, markColor);
}

float SteerWheelControlUI::GetHorizontalAxis() const {
    if (!(MaxSteerWheelAngle > 0.0f)) return 0.0f;
    // The minus turns counter-clockwise into left: 45 degrees with a limit of 90 gives -0.5.
    return std::clamp(-angle_ / MaxSteerWheelAngle, -1.0f, 1.0f);
}

float SteerWheelControlUI::SignedAngle(glm::vec2 from, glm::vec2 to) {
    double lengths = std::sqrt(double(from.x) * from.x + double(from.y) * from.y) *
                     std::sqrt(double(to.x) * to.x + double(to.y) * to.y);
    // A pointer on the centre has no direction, so it counts as no turn.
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

// Without this fresh start the first held frame would measure from the previous drag and jump.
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
    // With no pointer this rebuilds the last position, so a held wheel stays put.
    Advance(engine::Time::DeltaTime(), pointer.value_or(Centre() - previous_));
}

void SteerWheelControlUI::Advance(float dt, glm::vec2 pointer) {
    if (Held(SteerWheelButton)) {
        glm::vec2 now = Centre() - pointer;
        // Frame steps add up, so limits beyond 180 degrees work. previous_ moves on even at the
        // limit, so dragging back responds at once.
        angle_ = std::clamp(angle_ + SignedAngle(previous_, now), -MaxSteerWheelAngle, MaxSteerWheelAngle);
        previous_ = now;
    } else {
        float back = SteerWheelToDefaultSpeed * dt;
        // The max and min stop the return at zero: 3 degrees with a step of 5 gives 0, not -2.
        angle_ = angle_ > 0.0f ? std::max(0.0f, angle_ - back) : std::min(0.0f, angle_ + back);
    }
    if (SteerWheelGraphic* graphic = wheelGraphic.Get()) graphic->SetAngle(angle_);
}

}  // namespace baton
