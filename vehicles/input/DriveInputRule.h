#pragma once
/// The one rule every driving input source uses to turn pedals into car inputs:
/// with the continuous forward/reverse rule, the back pedal brakes while rolling
/// forwards and reverses from standstill, the forward pedal brakes while still
/// rolling backwards, and both pedals together ask for throttle and brake (which
/// starts a burnout at standstill). Without it the pedals map straight to throttle
/// and brake, except that a held Control key turns the back pedal into reverse.
namespace baton {

class IVehicle;

/// Pedal positions read from a control, already clamped.
struct Pedals {
    float steer = 0.0f;      ///< -1 .. 1
    float forward = 0.0f;    ///< 0 .. 1
    float back = 0.0f;       ///< 0 .. 1
    float handbrake = 0.0f;  ///< 0 .. 1
};

struct DriveRuleOptions {
    bool continuousForwardAndReverse = true;
    bool handbrakeOverridesThrottle = false;
    bool controlKeyHeld = false;
};

struct DriveInputs {
    float steer = 0.0f, throttle = 0.0f, brake = 0.0f, handbrake = 0.0f;
};

/// `speed` is the vehicle's signed forward speed, m/s.
DriveInputs ApplyDriveRule(const Pedals& pedals, float speed, const DriveRuleOptions& options);

/// Writes steer, throttle, brake and handbrake to the vehicle, in that order.
void WriteInputs(IVehicle& vehicle, const DriveInputs& inputs);

}  // namespace baton
