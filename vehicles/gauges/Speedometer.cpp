#include "vehicles/gauges/Speedometer.h"

#include "vehicles/input/IVehicle.h"

namespace baton {

void Speedometer::SetVehicle(IVehicle* value) {
    vehicle = value;
    auto* component = dynamic_cast<engine::Component*>(value);
    vehicleLife = component;
    vehicleIsComponent = component != nullptr;
}

IVehicle* Speedometer::Vehicle() const {
    // Only the handle is asked once bound: the pointer may dangle after the destruction.
    return vehicleIsComponent && !vehicleLife ? nullptr : vehicle;
}

void Speedometer::LateUpdate() {
    IVehicle* v = Vehicle();
    if (v == nullptr) {
        return;
    }
    SetSpeed(v->Speed());
    SetRpm(v->CurRpm());
    SetGear(v->CurGear());
}

}  // namespace baton
