#pragma once
/// CameraLeadCtrl: cuts from the normal camera to a second camera that stays where the normal
/// camera was and keeps turning to look at a target (the car in flight). Once triggered it stays
/// on the second camera: it has no reset.
///
/// How an event uses it: put it on an object that stays active, set `target` to the node to
/// watch (it may be set or changed at any time; nothing turns while it is empty) and call
/// OnCameraTrigger() at the moment to cut.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace baton {

class CameraLeadCtrl : public engine::Component {
public:
    engine::Handle<engine::GameObject> firstCamera;
    engine::Handle<engine::GameObject> secondCameraTr;
    /// What the second camera looks at.
    engine::Handle<engine::GameObject> target;

    bool LerpMode() const { return lerpMode; }

    /// Hides the second camera.
    void Awake() override;
    /// Hides the normal camera and shows the second one at its pose.
    void OnCameraTrigger();
    /// Turns the second camera to the target, after everything moved this frame.
    void LateUpdate() override;

private:
    bool lerpMode = false;
};

}  // namespace baton
