#pragma once
/// The tuning parameters of a car as our vehicle model reads them: plain data,
/// written by the game (the car configuration) and the developer tools, read by
/// VehicleDynamics every physics step. Units and meanings are those of our model;
/// "front" means wheels 0 and 1, "rear" every further wheel.
///
/// How the pieces fit (one physics step, per grounded wheel):
///   load N      = spring and damper of the wheel's suspension, plus the anti-roll bar;
///   grip        = N x tireFriction x the balance factor x the ground's friction, where the
///                 factor is min(1, 2 x share) with share = tireFrictionBalance on the front
///                 and 1 - tireFrictionBalance on the rear;
///   drive       = throttle x maxDriveForce x the wheel's share x min(1, hold / v) x (1 - (v / vmax)^16),
///                 with hold = 28 m/s x forceCurveShape: the full force up to the hold speed, then
///                 constant power (maxDriveForce x hold), cut off just before the top speed;
///   brake       = brake x maxBrakeForce x the wheel's share (opposing the wheel's rolling);
///   slip        = sigma_x = (drive + brake) / grip (a locked wheel: rolling speed / maxDriveSlip),
///                 sigma_y = slip angle / 8 degrees, combined sigma = sqrt(sigma_x^2 + sigma_y^2);
///                 sigma above 1 slides and the available grip falls toward 75 % of its peak;
///   assists     = traction control and brake assist hold drive and brake below a slip of
///                 2 - ratio (ratio 1: at the tyre's peak), so more force never slides further;
///   no friction force is ever larger than the one that would stop the contact this step.
#include <optional>
#include <string>

namespace engine {

/// Which wheels a drive type powers: every wheel, wheels 0-1, or wheels 2 on.
enum class DriveType { AWD = 0, FWD = 1, RWD = 2 };

struct VehicleTuning {
    /// Centre of mass, metres along the body's forward axis from the middle of the wheel mounts.
    float centerOfMassPosition = 0.0f;
    /// Centre of mass, metres above the plane of the wheel mounts (negative: below).
    float centerOfMassHeightOffset = 0.0f;
    /// Top speed forwards, m/s: the drive force fades to zero as the car reaches it.
    float maxSpeedForward = 50.0f;
    /// Top speed in reverse, m/s.
    float maxSpeedReverse = 10.0f;
    /// Tyre friction coefficient at neutral balance (1 is a road tyre on dry asphalt).
    float tireFriction = 1.0f;
    /// Anti-roll bar of each axle, as a share of the wheel's spring rate: the bar adds
    /// antiRoll x spring x (difference of the two wheels' compression) to the more
    /// compressed wheel and takes it from the other (0 = no bar).
    float antiRoll = 0.15f;
    /// Steering angle of the front wheels at full steer input, degrees.
    float maxSteerAngle = 35.0f;
    /// Aerodynamic drag, N per (m/s)^2 of body speed: F = -aeroDrag x v |v|.
    float aeroDrag = 0.4f;
    /// Aerodynamic downforce, N per (m/s)^2 of forward speed, pressing the body down.
    float aeroDownforce = 0.5f;
    /// Rolling resistance coefficient: N of resistance per N of wheel load, blended in
    /// smoothly below 0.5 m/s so a standing car does not jitter.
    float rollingResistance = 0.015f;
    /// Drive force of the whole car at standstill and full throttle, N.
    float maxDriveForce = 6000.0f;
    /// Slip speed of the tyre at the peak of its force curve, m/s (reported slip and wheel spin).
    float maxDriveSlip = 2.0f;
    /// Tyre stiffness under drive: the drive force on one wheel at which it creeps at
    /// maxDriveSlip, N (the wheel spin shown; how much it can pass on is its grip).
    float driveForceToMaxSlip = 4000.0f;
    /// The engine's power band: the drive force holds up to 28 m/s x this speed, then falls as
    /// constant power (more acceleration at speed); dimensionless, 0 or more.
    float forceCurveShape = 1.0f;
    /// Brake force of the whole car at full brake input, N.
    float maxBrakeForce = 12000.0f;
    /// Tyre stiffness under braking: the brake force on one wheel at which it creeps at
    /// maxDriveSlip, N.
    float brakeForceToMaxSlip = 4000.0f;
    /// Share of the drive force on the front axle when both axles drive, 0..1.
    float driveBalance = 0.5f;
    /// Share of the brake force on the front axle, 0..1.
    float brakeBalance = 0.6f;
    /// Tyre friction split: 0.5 neutral; above it the rear tyres lose grip in proportion
    /// (at 1 they have none, as in a burnout), below it the front tyres do.
    float tireFrictionBalance = 0.5f;
    /// Share of the downforce on the front axle, 0..1.
    float aeroBalance = 0.5f;
    /// Cornering balance: 0.5 neutral, above it moves cornering grip to the rear (stable,
    /// understeer), below it to the front (oversteer); 0..1.
    float handlingBias = 0.5f;
    /// Traction control strength 0..1: 1 keeps driven tyres at the peak of their curve.
    float tractionControlRatio = 0.5f;
    /// Brake assist (anti-lock) strength 0..1: 1 keeps braked tyres at the peak.
    float brakeAssistRatio = 0.5f;
    /// Steering assist strength 0..1: 1 limits the front slip angle to the tyre's peak.
    float steeringAssistRatio = 0.5f;
    /// Traction control switch (the burnout turns it off).
    bool tractionControl = true;

    /// Names the first parameter that is not a finite number in its range, or nothing.
    std::optional<std::string> Problem() const;

    /// The tuning parameters by name, in declaration order: the list records that carry a
    /// tuning store it by. The traction control switch is the controller's running state,
    /// not a tuning value, and is not among them.
    template <class V>
    void Fields(V& v) {
        v("centerOfMassPosition", centerOfMassPosition);
        v("centerOfMassHeightOffset", centerOfMassHeightOffset);
        v("maxSpeedForward", maxSpeedForward);
        v("maxSpeedReverse", maxSpeedReverse);
        v("tireFriction", tireFriction);
        v("antiRoll", antiRoll);
        v("maxSteerAngle", maxSteerAngle);
        v("aeroDrag", aeroDrag);
        v("aeroDownforce", aeroDownforce);
        v("rollingResistance", rollingResistance);
        v("maxDriveForce", maxDriveForce);
        v("maxDriveSlip", maxDriveSlip);
        v("driveForceToMaxSlip", driveForceToMaxSlip);
        v("forceCurveShape", forceCurveShape);
        v("maxBrakeForce", maxBrakeForce);
        v("brakeForceToMaxSlip", brakeForceToMaxSlip);
        v("driveBalance", driveBalance);
        v("brakeBalance", brakeBalance);
        v("tireFrictionBalance", tireFrictionBalance);
        v("aeroBalance", aeroBalance);
        v("handlingBias", handlingBias);
        v("tractionControlRatio", tractionControlRatio);
        v("brakeAssistRatio", brakeAssistRatio);
        v("steeringAssistRatio", steeringAssistRatio);
    }
};

}  // namespace engine
