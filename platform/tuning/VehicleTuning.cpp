/*
 * Checks a set of tuning values against a table of closed ranges and reports the first one that
 * fails by name. The table is built from the members' values on each call, so the answer holds
 * only until one of them changes. No value is clamped or altered; what to do with a refused tuning
 * is left to the caller.
 */
#include "platform/tuning/VehicleTuning.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace engine {
namespace {

struct Range {
    const char* name;
    float value;
    float min;
    float max;
};

}  // namespace

std::optional<std::string> VehicleTuning::Problem() const {
    // Ceiling for values without a narrower limit. The slip and stiffness entries start at 1.0e-4
    // instead of 0, since the model divides by maxDriveSlip.
    constexpr float kBig = 1.0e9f;
    for (const Range& r : std::initializer_list<Range>{
             {"centerOfMassPosition", centerOfMassPosition, -100.0f, 100.0f},
             {"centerOfMassHeightOffset", centerOfMassHeightOffset, -100.0f, 100.0f},
             {"maxSpeedForward", maxSpeedForward, 0.0f, kBig},
             {"maxSpeedReverse", maxSpeedReverse, 0.0f, kBig},
             {"tireFriction", tireFriction, 0.0f, kBig},
             {"antiRoll", antiRoll, 0.0f, kBig},
             {"maxSteerAngle", maxSteerAngle, 0.0f, 89.0f},
             {"aeroDrag", aeroDrag, 0.0f, kBig},
             {"aeroDownforce", aeroDownforce, 0.0f, kBig},
             {"rollingResistance", rollingResistance, 0.0f, kBig},
             {"maxDriveForce", maxDriveForce, 0.0f, kBig},
             {"maxDriveSlip", maxDriveSlip, 1.0e-4f, kBig},
             {"driveForceToMaxSlip", driveForceToMaxSlip, 1.0e-4f, kBig},
             {"forceCurveShape", forceCurveShape, 0.0f, 1000.0f},
             {"maxBrakeForce", maxBrakeForce, 0.0f, kBig},
             {"brakeForceToMaxSlip", brakeForceToMaxSlip, 1.0e-4f, kBig},
             {"driveBalance", driveBalance, 0.0f, 1.0f},
             {"brakeBalance", brakeBalance, 0.0f, 1.0f},
             {"tireFrictionBalance", tireFrictionBalance, 0.0f, 1.0f},
             {"aeroBalance", aeroBalance, 0.0f, 1.0f},
             {"handlingBias", handlingBias, 0.0f, 1.0f},
             {"tractionControlRatio", tractionControlRatio, 0.0f, 1.0f},
             {"brakeAssistRatio", brakeAssistRatio, 0.0f, 1.0f},
             {"steeringAssistRatio", steeringAssistRatio, 0.0f, 1.0f},
         }) {
        // Both bounds are allowed: driveBalance 1.0 passes, 1.2 returns its name. The finite test
        // is needed because NaN compares false with both bounds and would pass.
        if (!std::isfinite(r.value) || r.value < r.min || r.value > r.max) return std::string(r.name);
    }
    return std::nullopt;
}

}  // namespace engine
