#pragma once
/// CameraSetDistanceCtrl: pulls the follow camera back to targetDist metres when the stunt
/// starts, frame-stepped: each frame t grows by frame time x lerpSpeed and the distance moves
/// clamp01(t) of the way to targetDist; the pull-back ends in the first frame that starts with
/// t at 1 or more. A trigger while disabled or already pulling back is ignored; DoReset restores
/// the distance the follow camera had when Init ran.
///
/// How an event uses it: the session owns one (StuntController::cameraSetDistanceCtrl) and
/// triggers it itself when it takes the controls away; an event does not need to touch it.
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "vehicles/cameras/Resettable.h"

namespace engine {
class VehicleCamera;
}

namespace baton {

class CameraSetDistanceCtrl : public Resettable {
public:
    /// The follow camera whose distance changes.
    engine::Handle<engine::VehicleCamera> cameraController;
    /// Share of the way covered per second of game time.
    float lerpSpeed = 0.05f;
    /// Follow distance at the end of the pull-back, metres.
    float targetDist = 25.0f;

    bool LerpMode() const { return lerpMode; }
    /// The follow distance Init found, metres.
    float StartDistance() const { return startDistance; }

    /// Remembers the follow camera's current distance.
    void Init() override;
    /// Starts the pull-back.
    void OnCameraTrigger();
    /// Stops the pull-back and restores the start distance.
    void DoReset() override;

private:
    engine::Routine PullBack();

    bool lerpMode = false;
    float startDistance = 0.0f;
    engine::RoutineHandle pullBack;
};

}  // namespace baton
