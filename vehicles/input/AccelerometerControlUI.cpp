/*
 * Eases steering towards a target taken from the tilt once per frame; a frame without a reading
 * leaves the axis as it was.
 */
#include "vehicles/input/AccelerometerControlUI.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/input/DeviceInput.h"

namespace baton {

void AccelerometerControlUI::Update() {
    if (auto g = engine::DeviceInput::Acceleration()) Advance(engine::Time::DeltaTime(), g->x);
}

void AccelerometerControlUI::Advance(float dt, float sidewaysG) {
    if (!std::isfinite(sidewaysG) || !(MaxAngle > 0.0f)) return;
    float tilt = sidewaysG * 90.0f;
    float target = 0.0f;
    if (std::abs(tilt) > DeadZone) {
        // Measuring from the zone's edge avoids a jump there: with the defaults, 0.5 g is 45
        // degrees, 40 beyond, so 0.89.
        float beyond = tilt > 0.0f ? tilt - DeadZone : tilt + DeadZone;
        target = std::clamp(beyond / MaxAngle, -1.0f, 1.0f);
    }
    horizontal_ += (target - horizontal_) * std::clamp(dt * AccelerometerLerpSpeed, 0.0f, 1.0f);
}

}  // namespace baton
