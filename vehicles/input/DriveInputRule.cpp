/*
 * Maps pedals and speed to vehicle inputs in two steps: ApplyDriveRule computes a DriveInputs
 * value without touching the vehicle, and WriteInputs sends it. Steer and handbrake pass straight
 * through; the options decide how the two pedals become throttle and brake.
 */
#include "vehicles/input/DriveInputRule.h"

#include "vehicles/input/IVehicle.h"

namespace baton {
namespace {

void Continuous(const Pedals& p, float speed, float& throttle, float& brake) {
    if (p.forward > 0.1f && p.back > 0.1f) {
        throttle = 1.0f;
        brake = 1.0f;
    } else if (speed > 0.1f) {
        throttle = p.forward;
        brake = p.back;
    } else if (p.back > 0.1f) {
        throttle = -p.back;  // reverse from standstill
        brake = 0.0f;
    } else if (p.forward > 0.1f) {
        // At -3 m/s a forward pedal of 0.8 brakes at 0.8 with no throttle; at -0.05 it already
        // drives.
        bool rollingBack = speed < -0.1f;
        throttle = rollingBack ? 0.0f : p.forward;
        brake = rollingBack ? p.forward : 0.0f;
    } else {
        throttle = 0.0f;
        brake = 0.0f;
    }
}

}  // namespace

DriveInputs ApplyDriveRule(const Pedals& pedals, float speed, const DriveRuleOptions& options) {
    DriveInputs out;
    out.steer = pedals.steer;
    out.handbrake = pedals.handbrake;
    if (options.continuousForwardAndReverse) {
        Continuous(pedals, speed, out.throttle, out.brake);
    } else if (options.controlKeyHeld) {
        out.throttle = -pedals.back;
        out.brake = 0.0f;
    } else {
        out.throttle = pedals.forward;
        out.brake = pedals.back;
    }
    // Applied last, so it scales reverse too: throttle -0.8 with handbrake 0.25 becomes -0.6.
    if (options.handbrakeOverridesThrottle) out.throttle *= 1.0f - pedals.handbrake;
    return out;
}

void WriteInputs(IVehicle& vehicle, const DriveInputs& inputs) {
    vehicle.SetSteerInput(inputs.steer);
    vehicle.SetThrottleInput(inputs.throttle);
    vehicle.SetBrakeInput(inputs.brake);
    vehicle.SetHandbrakeInput(inputs.handbrake);
}

}  // namespace baton
