#pragma once
/// What the touch and keyboard inputs share: the target (held with a handle to the
/// component behind it, so a destroyed car reads as none), the interactable switch,
/// and the physics step that zeroes the target's inputs while not interactable (or, with
/// holdWhileInactive, holds a slow car on its brakes) and otherwise drives it through the
/// forward/reverse rule from the pedals ReadPedals gives.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "vehicles/input/DriveInputRule.h"
#include "vehicles/input/IInputController.h"

namespace baton {

class DrivingInputBase : public engine::Component, public IInputController {
public:
    bool continuousForwardAndReverse = true;
    bool handbrakeOverridesThrottle = false;
    /// While not interactable, a car slower than kHoldBelowSpeed stands on both brakes
    /// instead of rolling (a grid on a slope during the countdown); a faster one rolls out.
    bool holdWhileInactive = false;
    static constexpr float kHoldBelowSpeed = 2.0f;

    bool IsInteractable() const override { return interactable_; }
    void SetIsInteractable(bool value) override { interactable_ = value; }
    /// The live target, or nullptr once its component is gone.
    IVehicle* Target() const override;
    void SetTarget(IVehicle* vehicle) override;

    void FixedUpdate() override;
    /// Disabled, the source zeroes its target's inputs.
    void OnDisable() override;

protected:
    /// The clamped pedals of this step; nothing when the source has no control to read.
    virtual std::optional<Pedals> ReadPedals() const = 0;

private:
    IVehicle* target_ = nullptr;
    engine::Handle<engine::Component> targetLife_;
    bool interactable_ = false;
};

/// Zeroes the four driving inputs.
void ZeroInputs(IVehicle& vehicle);

}  // namespace baton
