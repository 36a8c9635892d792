/*
 * Rewrites all four inputs of a live target on each physics step, so nothing from an earlier step
 * lingers. Target is asked first because the raw pointer may outlive the car.
 */
#include "vehicles/input/DrivingInputBase.h"

#include <cmath>

#include "platform/input/Keyboard.h"
#include "vehicles/input/IVehicle.h"

namespace baton {

void ZeroInputs(IVehicle& v) { WriteInputs(v, DriveInputs{}); }

IVehicle* DrivingInputBase::Target() const { return target_ && targetLife_ ? target_ : nullptr; }

void DrivingInputBase::SetTarget(IVehicle* vehicle) {
    target_ = vehicle;
    // The handle stays empty for a vehicle that is not a component, and Target then returns null.
    targetLife_ = engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(vehicle));
}

void DrivingInputBase::OnDisable() {
    if (IVehicle* v = Target()) ZeroInputs(*v);
}

void DrivingInputBase::FixedUpdate() {
    IVehicle* v = Target();
    if (!v) return;
    std::optional<Pedals> pedals = interactable_ ? ReadPedals() : std::nullopt;
    if (!pedals) {
        // An interactable source without pedals gets zeros here, not the hold.
        bool hold = !interactable_ && holdWhileInactive && std::abs(v->Speed()) < kHoldBelowSpeed;
        WriteInputs(*v, hold ? DriveInputs{.brake = 1.0f, .handbrake = 1.0f} : DriveInputs{});
        return;
    }
    DriveRuleOptions options{continuousForwardAndReverse, handbrakeOverridesThrottle, engine::Keyboard::ControlHeld()};
    WriteInputs(*v, ApplyDriveRule(*pedals, v->Speed(), options));
}

}  // namespace baton
