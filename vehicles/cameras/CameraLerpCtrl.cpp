/*
 * Cuts to a second camera and moves it to a final pose over several frames. OnCameraTrigger makes
 * the cut and starts Glide, which advances the camera once per frame. lerpMode stays set after the
 * glide ends, so another trigger has no effect until DoReset.
 */
#include "vehicles/cameras/CameraLerpCtrl.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "vehicles/cameras/CameraCut.h"

namespace baton {

namespace {

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// Normalized lerp that takes the short way round (q and -q are the same turn).
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
    // A negative dot product means the two quaternions lie more than a quarter turn apart on the
    // sphere; negating one keeps the turn but shortens the path.
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

}  // namespace

void CameraLerpCtrl::Init() { SetShown(secondCameraTr, false); }

void CameraLerpCtrl::OnCameraTrigger() {
    if (!Enabled() || lerpMode) return;
    if (!CutToSecondCamera(firstCamera.Get(), secondCameraTr.Get())) return;
    lerpMode = true;
    glide = StartRoutine(Glide());
}

engine::Routine CameraLerpCtrl::Glide() {
    float t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::DeltaTime() * lerpSpeed;
        engine::GameObject* second = secondCameraTr.Get();
        engine::GameObject* goalObject = secondCameraFinalTr.Get();
        if (!second || !goalObject) co_return;
        // The step applies to the way still left: with t at 0.25, 0.5, 0.75 and 1, the rest
        // shrinks to 0.75, 0.375, about 0.094 and 0. The clamp prevents overshoot when a long
        // frame takes t past 1.
        const float step = std::clamp(t, 0.0f, 1.0f);
        engine::Transform& node = second->GetTransform();
        const engine::Transform& goal = goalObject->GetTransform();
        node.SetPositionAndRotation(glm::mix(node.Position(), goal.Position(), step),
                                    Nlerp(node.Rotation(), goal.Rotation(), step));
        co_await engine::NextFrame{};
    }
}

void CameraLerpCtrl::DoReset() {
    lerpMode = false;
    // Stopped before the cameras are switched, so a running glide does not go on moving the hidden
    // one.
    StopRoutine(glide);
    SetShown(secondCameraTr, false);
    SetShown(firstCamera, true);
}

}  // namespace baton
