#pragma once
/// The follow camera of a car: on the camera's object, it either sits on a look
/// point of the target (attach-to mode) or trails the target smoothly (smooth-follow
/// mode) at `distance` metres behind and `height` metres above it, looking at a point
/// `height` x `viewHeightRatio` above the target. Runs in LateUpdate, after the car moved.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {

class VehicleCamera : public Component {
public:
    enum class Mode { AttachTo = 0, SmoothFollow = 1 };

    Mode mode = Mode::SmoothFollow;
    /// The followed object (a car root or a look point); nothing happens without one.
    Handle<GameObject> target;
    float distance = 6.0f;         ///< metres behind the target
    float height = 2.0f;           ///< metres above the target
    float viewHeightRatio = 0.5f;  ///< share of `height` at which the camera aims above the target
    float heightDamping = 3.0f;    ///< smoothing rate of the height, 1/s
    float rotationDamping = 3.0f;  ///< smoothing rate of the heading, 1/s

    void SetTarget(GameObject* object) { target = object; }
    /// Jumps to the target's pose at once (after a reset or a camera switch).
    void Snap();
    void LateUpdate() override;

private:
    void Follow(float dt);

    float currentYaw_ = 0.0f;
    float currentHeight_ = 0.0f;
    bool snapped_ = false;
};

}  // namespace engine
