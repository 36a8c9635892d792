/*
 * Swings the menu camera around a pivot by making it the pivot's child while active and turning
 * the pivot on each drag step.
 */
#include "menus/CameraMenuRotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace baton {

void CameraMenuRotate::Activate() {
    if (!cameraTr || !cameraInitialTransform) {
        engine::log::Error("Camera rotator '{}' has no camera or no starting pose", GetGameObject().Name());
        return;
    }
    const engine::Transform& start = cameraInitialTransform->GetTransform();
    // The pose is set before parenting, so the camera's offset from the pivot is the starting one.
    cameraTr->SetPosition(start.Position());
    cameraTr->SetRotation(start.Rotation());
    cameraTr->SetParent(&GetTransform(), true);
}

void CameraMenuRotate::Deactivate() {
    if (cameraTr) cameraTr->SetParent(nullptr, true);
}

void CameraMenuRotate::SetDelta(glm::vec2 delta) {
    TurnAboutUp(delta.x * rotationMtl);
    RecordSample(delta.x * 100.0f);
}

}  // namespace baton
