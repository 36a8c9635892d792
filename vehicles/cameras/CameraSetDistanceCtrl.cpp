/*
 * Eases the follow camera's distance to a target and can put it back. Init has to run before the
 * first DoReset, which writes back the distance stored there.
 */
#include "vehicles/cameras/CameraSetDistanceCtrl.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/vehicle/VehicleCamera.h"

namespace baton {

void CameraSetDistanceCtrl::Init() {
    if (engine::VehicleCamera* camera = cameraController.Get()) startDistance = camera->distance;
}

void CameraSetDistanceCtrl::OnCameraTrigger() {
    if (!Enabled() || lerpMode) return;
    lerpMode = true;
    pullBack = StartRoutine(PullBack());
}

engine::Routine CameraSetDistanceCtrl::PullBack() {
    float t = 0.0f;
    while (t < 1.0f) {
        // From distance 5 with target 25, a frame with t at 0.1 adds 2 and gives 7.
        t += engine::Time::DeltaTime() * lerpSpeed;
        if (engine::VehicleCamera* camera = cameraController.Get())
            camera->distance += std::clamp(t, 0.0f, 1.0f) * (targetDist - camera->distance);
        co_await engine::NextFrame{};
    }
    // Cleared at the end, so a finished pull-back can be triggered again without a reset.
    lerpMode = false;
}

void CameraSetDistanceCtrl::DoReset() {
    StopRoutine(pullBack);
    lerpMode = false;
    if (engine::VehicleCamera* camera = cameraController.Get()) camera->distance = startDistance;
}

}  // namespace baton
