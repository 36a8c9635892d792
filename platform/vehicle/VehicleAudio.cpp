/*
 * Derives an engine speed and a gear from wheel spin and throttle. Update finds the car, Advance
 * averages its driven wheels, and AdvanceFrom does the rest and can run without a car. The
 * smoothed speeds, previous gear and blend rate carry over between calls, so results depend on the
 * call history.
 */
#include "platform/vehicle/VehicleAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/vehicle/VehicleController.h"

namespace engine {
namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void VehicleAudio::Update() {
    if (auto* car = GetGameObject().GetComponentInParent<VehicleController>()) Advance(*car, Time::DeltaTime());
}

void VehicleAudio::Advance(const VehicleController& car, float dt) {
    float sum = 0.0f;
    int driven = 0;
    for (const auto& w : car.Wheels()) {
        if (!w.drive || !w.collider) continue;
        sum += w.collider->AngularVelocity();
        ++driven;
    }
    // Without a driven wheel there is no mean to take, so playing stops and the other state is
    // left as it was.
    if (driven == 0) {
        playing_ = false;
        return;
    }
    AdvanceFrom(sum / static_cast<float>(driven), car.ThrottleInput(), dt);
}

void VehicleAudio::AdvanceFrom(float meanDrivenWheelSpin, float throttleInput, float dt) {
    playing_ = true;
    // Radians per second to rpm: degrees per second divided by 6, so 10 rad/s is about 95.5 rpm.
    float target = meanDrivenWheelSpin * 57.29578f / 6.0f;
    float step = wheelRpmChangeRateLimit * dt;
    wheelRpm_ += std::clamp(target - wheelRpm_, -step, step);
    float r = wheelRpm_ * wheelsToEngineRatio;

    int g;
    float e;
    // First gear starts at idle, so it reaches gearUpRpm exactly when r equals this value.
    float firstGearTop = gearUpRpm - idleRpm;
    if (std::abs(wheelRpm_) < 1.0f) {
        g = 0;
        e = std::abs(r) + idleRpm;
    } else if (r < 0.0f) {
        g = -1;
        e = std::abs(r) + idleRpm;
    } else if (r < firstGearTop || numberOfGears <= 1) {
        g = 1;
        e = r + idleRpm;
    } else {
        // Each higher gear sweeps gearDownRpm to gearUpRpm. With idle 1000, down 3000 and up 6000,
        // r = 9500 gives x = 4500 and k = 1.5, hence gear 3 at 4500 rpm.
        float x = r - firstGearTop;
        float span = gearUpRpm - gearDownRpm;
        float k = x / span;
        g = static_cast<int>(k) + 2;
        if (g <= numberOfGears) {
            e = gearDownRpm + std::clamp(x - span * std::floor(k), 0.0f, span);
        } else {
            // Past the last gear the revs keep climbing from gearUpRpm until maxRpm caps them
            // below.
            g = numberOfGears;
            e = gearDownRpm + x - span * static_cast<float>(numberOfGears - 2);
        }
    }

    float targetRpm = e < 10.0f ? 10.0f : std::min(e, maxRpm);
    // The rate chosen at a shift stays in use until the next one.
    if (g != previousGear_) rate_ = g > previousGear_ ? gearUpRate : gearDownRate;
    // Capped at 1 so a long frame lands on the target instead of overshooting.
    float t = Clamp01(rate_ * dt);
    engineRpm_ = Lerp(engineRpm_, targetRpm, t);
    throttleRpm_ = Lerp(throttleRpm_, throttleInput * throttleRpmBoost, t);
    gear_ = g;
    previousGear_ = g;
}

}  // namespace engine
