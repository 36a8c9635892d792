#pragma once
// The driving HUD's gauge: every frame, after the cars moved, it reads the bound
// vehicle's speed (m/s), rpm and gear and shows them. The session that spawns
// the local car binds it and sets the full scales once.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace baton {

class IVehicle;

class Speedometer : public engine::Component {
public:
    /// Binds the vehicle shown (set by the session; nullptr unbinds). The gauge does not own
    /// it; a vehicle that is a component (a car, the airplane) stops the readings once destroyed.
    void SetVehicle(IVehicle* value);
    /// The bound vehicle, or nullptr when none is bound or it no longer exists.
    IVehicle* Vehicle() const;

    virtual void SetSpeed(float metresPerSecond) = 0;
    virtual void SetRpm(float rpm) = 0;
    virtual void SetMaxRpm(float rpm) = 0;
    virtual void SetMaxSpeed(float metresPerSecond) = 0;
    virtual void SetGear(int gear) = 0;

    void LateUpdate() override;

private:
    IVehicle* vehicle = nullptr;
    /// The vehicle's component, to notice its destruction; empty for a non-component vehicle.
    engine::Handle<engine::Component> vehicleLife;
    bool vehicleIsComponent = false;
};

}  // namespace baton
