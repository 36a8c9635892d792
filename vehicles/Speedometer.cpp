/*
 * Passes the bound controller's readings to the virtual setters; without a controller none is
 * called, so nothing resets to zero.
 */
#include "vehicles/Speedometer.h"

#include "platform/vehicle/VehicleController.h"

namespace baton {

void Speedometer::LateUpdate() {
    engine::VehicleController* v = vehicle.Get();
    if (v == nullptr) {
        return;
    }
    SetSpeed(v->Speed());
    SetRpm(v->CurRpm());
    SetGear(v->CurGear());
}

}  // namespace baton
