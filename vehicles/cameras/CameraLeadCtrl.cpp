/*
 * Cuts to a second camera and keeps it aimed at a target. LateUpdate does not look at lerpMode, so
 * the hidden camera is already being turned before the cut.
 */
#include "vehicles/cameras/CameraLeadCtrl.h"

#include "platform/core/GameObject.h"
#include "vehicles/cameras/CameraCut.h"

namespace baton {

void CameraLeadCtrl::Awake() {
    if (engine::GameObject* second = secondCameraTr.Get()) second->SetActive(false);
}

void CameraLeadCtrl::OnCameraTrigger() {
    if (!Enabled() || lerpMode) return;
    if (!CutToSecondCamera(firstCamera.Get(), secondCameraTr.Get())) return;
    // Set only after a successful cut, so a trigger with a camera missing can be repeated.
    lerpMode = true;
}

void CameraLeadCtrl::LateUpdate() {
    engine::GameObject* look = target.Get();
    engine::GameObject* second = secondCameraTr.Get();
    if (!look || !second) return;
    second->GetTransform().LookAt(look->GetTransform().Position());
}

}  // namespace baton
