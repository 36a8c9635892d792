/*
 * Swaps one camera object for another within a single call; the pose is copied once, so later
 * moves of the first camera do not carry over.
 */
#include "vehicles/cameras/CameraCut.h"

#include "platform/core/GameObject.h"

namespace baton {

bool CutToSecondCamera(engine::GameObject* first, engine::GameObject* second) {
    if (!first || !second) return false;
    const engine::Transform& from = first->GetTransform();
    second->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
    first->SetActive(false);
    second->SetActive(true);
    return true;
}

}  // namespace baton
