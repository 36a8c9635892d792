#pragma once
/// The tilt scheme: steering follows the device's sideways tilt (acceleration x in g
/// times 90 degrees), zero inside plus or minus DeadZone degrees, full at DeadZone +
/// MaxAngle, eased with AccelerometerLerpSpeed; only where the device has an
/// accelerometer. The pedals are buttons.
#include "vehicles/input/ControlUIBase.h"

namespace baton {

class AccelerometerControlUI : public ControlUIBase {
public:
    float DeadZone = 5.0f;                  ///< degrees
    float MaxAngle = 45.0f;                 ///< degrees
    float AccelerometerLerpSpeed = 500.0f;  ///< 1/s

    float GetHorizontalAxis() const override { return horizontal_; }
    void Update() override;
    /// One frame of `dt` seconds with a sideways acceleration of `sidewaysG`.
    void Advance(float dt, float sidewaysG);

private:
    float horizontal_ = 0.0f;
};

}  // namespace baton
