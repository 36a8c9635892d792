/*
 * Calls ResetToCheckpoint once more than fallKillDelay seconds have passed since the last grounded
 * or deactivated frame or ResetTimer call, then restarts the timer so the next reset is a full
 * delay away.
 */
#include "vehicles/network/FallKillModule.h"

#include "platform/vehicle/VehicleController.h"
#include "vehicles/track/IRaceCar.h"

namespace baton {

FallKillModule::FallKillModule(engine::VehicleController& c, IRaceCar& controller, double now)
    : lastGroundTime(now), car(&c), carController(controller) {}

void FallKillModule::UpdateFall(double now) {
    const engine::VehicleController* c = car.Get();
    if (!c) return;
    if (c->AnyWheelGrounded() || c->Deactivated()) lastGroundTime = now;
    if (now - lastGroundTime <= fallKillDelay) return;
    carController.ResetToCheckpoint();
    lastGroundTime = now;
}

}  // namespace baton
