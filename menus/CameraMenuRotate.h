#pragma once
/// CameraMenuRotate: drag-to-rotate of the menu camera around a pivot. Sits on the pivot object;
/// Activate parents the camera to the pivot, so turning the pivot swings the camera around it.
/// Its drag samples are the drag steps x 100.
#include "menus/MenuRotate.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace baton {

class CameraMenuRotate : public MenuRotate {
public:
    /// The menu camera's transform (scene data).
    engine::Transform* cameraTr = nullptr;
    /// Gives the camera's starting pose around the pivot (scene data).
    engine::GameObject* cameraInitialTransform = nullptr;

    /// Moves the camera to the starting pose and makes it a child of the pivot.
    void Activate() override;
    /// Detaches the camera from the pivot; it keeps its present pose.
    void Deactivate() override;
    /// Turns the pivot by delta.x x rotationMtl degrees and records delta.x x 100.
    void SetDelta(glm::vec2 delta) override;
};

}  // namespace baton
