/*
 * Rewrites the car's inputs and wheel handbrake flags on each update while the handle yields a
 * car.
 */
#include "dev/BurnoutTestInput.h"

#include "platform/vehicle/VehicleController.h"

namespace baton {

void BurnoutTestInput::Update() {
    engine::VehicleController* c = car.Get();
    if (!c) return;
    c->SetHandbrakeInput(1.0f);
    c->SetTireFrictionBalance(1.0f);
    c->SetThrottleInput(1.0f);
    c->SetBrakeInput(0.0f);
    c->SetTractionControl(false);
    auto& wheels = c->Wheels();
    // Indexes 0 and 1 are held, 2 and 3 freed; further wheels keep their flag.
    for (size_t i = 0; i < wheels.size() && i < 4; ++i) wheels[i].handbrake = i < 2;
}

}  // namespace baton
