#pragma once
/// The steering-wheel scheme: the player turns an on-screen wheel. Pressing the
/// wheel records the vector from the touch point to the wheel's centre; each frame
/// while held, the signed angle (degrees, counter-clockwise positive on screen) from
/// the previous vector to the new one is added to the wheel angle, clamped to plus
/// or minus MaxSteerWheelAngle; released, the angle returns toward 0 at
/// SteerWheelToDefaultSpeed degrees per second. Steering = clamp(-angle / max, -1, 1).
/// The touch point is the leftmost touch on a mobile platform, else the mouse.
#include <glm/vec2.hpp>

#include "platform/core/Subscription.h"
#include "vehicles/input/ControlUIBase.h"

namespace baton {

class SteerWheelControlUI : public ControlUIBase {
public:
    engine::Handle<engine::ui::Button> SteerWheelButton;
    float MaxSteerWheelAngle = 270.0f;        ///< degrees
    float SteerWheelToDefaultSpeed = 360.0f;  ///< degrees per second

    float GetHorizontalAxis() const override;
    /// The wheel graphic's turn about the screen's forward axis, degrees.
    float WheelAngle() const { return angle_; }

    /// Binds to SteerWheelButton's pointer-down event (call after setting the button).
    void Start() override;
    void Update() override;
    /// One frame of `dt` seconds with the touch point `pointer` (screen px, y down).
    void Advance(float dt, glm::vec2 pointer);
    /// Pointer went down on the wheel at `pointer`.
    void Press(glm::vec2 pointer);

    /// Signed angle in degrees from `from` to `to`, counter-clockwise positive on a
    /// y-down screen; zero when the product of the lengths is below 1e-15.
    static float SignedAngle(glm::vec2 from, glm::vec2 to);

private:
    glm::vec2 Centre() const;

    float angle_ = 0.0f;
    glm::vec2 previous_{0.0f};
    engine::Subscription pressed_;
};

}  // namespace baton
