#pragma once
/// CameraLerpCtrl: cuts from the normal camera to a second camera that starts at the normal
/// camera's pose and glides to a fixed vantage point (secondCameraFinalTr).
///
/// The glide is frame-stepped: t grows by frame time x lerpSpeed each frame and the camera moves
/// from where it already is toward the final pose by clamp01(t), so it eases out and lands exactly
/// on the final pose in the frame t reaches 1 (about 1/lerpSpeed seconds). A trigger while the
/// component is disabled or already gliding is ignored; DoReset shows the normal camera at once.
///
/// How an event uses it: put it on an object that stays active (not on either camera, which are
/// hidden by deactivating their objects), add it to the session's resettables, call
/// OnCameraTrigger() at the dramatic moment and DoReset() when the next attempt starts.
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "vehicles/cameras/Resettable.h"

namespace baton {

class CameraLerpCtrl : public Resettable {
public:
    /// The normal camera's object (hidden while the second camera shows).
    engine::Handle<engine::GameObject> firstCamera;
    /// The second camera's object (its node is what glides).
    engine::Handle<engine::GameObject> secondCameraTr;
    /// Where the second camera ends.
    engine::Handle<engine::GameObject> secondCameraFinalTr;
    /// Share of the way covered per second of game time.
    float lerpSpeed = 1.0f;

    bool LerpMode() const { return lerpMode; }

    /// Hides the second camera.
    void Init() override;
    /// Starts the glide from the normal camera's pose.
    void OnCameraTrigger();
    /// Stops the glide, hides the second camera and shows the normal one.
    void DoReset() override;

private:
    engine::Routine Glide();

    bool lerpMode = false;
    engine::RoutineHandle glide;
};

}  // namespace baton
