/*
 * Places the camera from its target's pose once per frame, easing only the heading and the height.
 * The horizontal distance is exact each time, and the first smooth-follow pass after Snap takes
 * both eased values straight from the target.
 */
#include "platform/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

float YawOf(const glm::vec3& forward) { return std::atan2(forward.x, forward.z); }

float LerpAngle(float a, float b, float t) {
    // The remainder stays within half a turn, so the camera turns the short way: from 3.0 to -3.0
    // rad it moves by +0.283, not -6.
    float d = std::remainder(b - a, 6.2831853f);
    return a + d * t;
}

}  // namespace

void VehicleCamera::Snap() {
    snapped_ = false;
    Follow(0.0f);
}

void VehicleCamera::LateUpdate() { Follow(Time::DeltaTime()); }

void VehicleCamera::Follow(float dt) {
    GameObject* t = target.Get();
    if (!t) return;
    Transform& self = GetTransform();
    const Transform& followed = t->GetTransform();
    if (mode == Mode::AttachTo) {
        self.SetPositionAndRotation(followed.Position(), followed.Rotation());
        return;
    }
    float wantedYaw = YawOf(followed.Forward());
    float wantedHeight = followed.Position().y + height;
    if (!snapped_) {
        currentYaw_ = wantedYaw;
        currentHeight_ = wantedHeight;
        snapped_ = true;
    }
    // The clamp stops a long frame from overshooting: 3 per second over 0.5 s gives 1.5, cut to 1.
    currentYaw_ = LerpAngle(currentYaw_, wantedYaw, std::clamp(rotationDamping * dt, 0.0f, 1.0f));
    currentHeight_ += (wantedHeight - currentHeight_) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
    glm::vec3 behind(std::sin(currentYaw_), 0.0f, std::cos(currentYaw_));
    glm::vec3 position = followed.Position() - behind * distance;
    position.y = currentHeight_;
    self.SetPosition(position);
    self.LookAt(followed.Position() + glm::vec3(0.0f, height * viewHeightRatio, 0.0f));
}

}  // namespace engine
