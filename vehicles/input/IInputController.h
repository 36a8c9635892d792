#pragma once
/// A source of driving inputs (touch controls, keyboard). While not interactable it
/// drives nothing and holds its target's four inputs at zero every physics step.
namespace baton {

class IVehicle;

class IInputController {
public:
    virtual ~IInputController() = default;
    virtual bool IsInteractable() const = 0;
    virtual void SetIsInteractable(bool value) = 0;
    /// The vehicle this source drives (not owned; may be null).
    virtual IVehicle* Target() const = 0;
    virtual void SetTarget(IVehicle* vehicle) = 0;
};

}  // namespace baton
