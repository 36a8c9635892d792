#pragma once
/// The steering-wheel scheme: the player turns an on-screen wheel. Pressing the
/// wheel records the vector from the touch point to the wheel's centre; each frame
/// while held, the signed angle (degrees, counter-clockwise positive on screen) from
/// the previous vector to the new one is added to the wheel angle, clamped to plus
/// or minus MaxSteerWheelAngle; released, the angle returns toward 0 at
/// SteerWheelToDefaultSpeed degrees per second. Steering = clamp(-angle / max, -1, 1).
/// The touch point is the leftmost touch on a mobile platform, else the mouse. The wheel
/// graphic turns with the wheel angle.
#include <glm/vec2.hpp>

#include "platform/core/Subscription.h"
#include "platform/ui/Widget.h"
#include "vehicles/input/ControlUIBase.h"

namespace baton {

/// The drawn steering wheel: a rim, a hub and three spokes with a mark at the top of the rim,
/// all turned by `Angle` degrees (counter-clockwise positive on screen) about its centre.
class SteerWheelGraphic : public engine::ui::Widget {
public:
    engine::ui::Color rimColor{0.12f, 0.13f, 0.16f, 0.85f};
    engine::ui::Color markColor{0.98f, 0.55f, 0.12f, 1.0f};

    float Angle() const { return angle_; }
    void SetAngle(float degrees) { angle_ = degrees; }
    /// Where the top mark of the rim is drawn now, screen px.
    glm::vec2 MarkPosition() const;

    void Draw(engine::ui::DrawContext& ctx) const override;

private:
    /// The point `along` (0 centre .. 1 rim) of the spoke turned `degrees` from the top.
    glm::vec2 PointOnSpoke(float degrees, float along) const;

    float angle_ = 0.0f;
};

class SteerWheelControlUI : public ControlUIBase {
public:
    engine::Handle<engine::ui::Button> SteerWheelButton;
    /// The wheel the player sees (optional); turned to WheelAngle() every frame.
    engine::Handle<SteerWheelGraphic> wheelGraphic;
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
