#pragma once
/// Base of the on-screen driving controls. Each kind reads its own widgets and
/// offers four axes: horizontal -1..1 (steer), vertical 0..1 (accelerate), brake
/// 0..1 (brake / reverse) and handbrake 0..1. The pedal buttons are shared by all
/// kinds: an axis is 1 while its button is held. The buttons are the UI layer's
/// Button (held state plus its own pointer-down and pointer-up events); a missing
/// button reads as never held.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine::ui {
class Button;
}

namespace baton {

class ControlUIBase : public engine::Component {
public:
    engine::Handle<engine::ui::Button> AccelerationButton;
    engine::Handle<engine::ui::Button> DecelerationButton;
    engine::Handle<engine::ui::Button> HandbrakeButton;

    virtual float GetHorizontalAxis() const = 0;
    virtual float GetVerticalAxis() const { return Held(AccelerationButton) ? 1.0f : 0.0f; }
    virtual float GetBrakeAxis() const { return Held(DecelerationButton) ? 1.0f : 0.0f; }
    virtual float GetHandbrake() const { return Held(HandbrakeButton) ? 1.0f : 0.0f; }

    /// Shows or hides the control (its object).
    void SetShown(bool shown);

protected:
    static bool Held(const engine::Handle<engine::ui::Button>& button);
};

}  // namespace baton
