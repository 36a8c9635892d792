/*
 * Lets a dragged object coast after release. Samples go into a ring, SetDragMode turns their
 * average into a speed, and Update applies and reduces that speed.
 */
#include "menus/MenuRotate.h"

#include <cmath>
#include <numeric>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace baton {

void MenuRotate::SetDragMode(bool value) {
    dragMode = value;
    if (value) {
        inertia = 0.0f;
        return;
    }
    const float sum = std::accumulate(deltaSamples.begin(), deltaSamples.end(), 0.0f);
    // Five samples of 0.5 with a share of 0.3 give 0.15, or 54 degrees per second at 360 degrees
    // per unit.
    inertia = inertiaMtl * (sum / kSampleCount);
}

void MenuRotate::Update() {
    const float dt = engine::Time::DeltaTime();
    if (!dragMode) TurnAboutUp(inertia * rotationMtl * dt);
    const float step = inertiaDropSpeed * dt;
    // Stopping within one step keeps the speed from crossing zero and swinging back and forth.
    if (std::abs(inertia) <= step) {
        inertia = 0.0f;
    } else {
        inertia -= std::copysign(step, inertia);
    }
}

void MenuRotate::RecordSample(float sample) {
    curSampleIndex = (curSampleIndex + 1) % kSampleCount;
    deltaSamples[static_cast<std::size_t>(curSampleIndex)] = sample;
}

void MenuRotate::TurnAboutUp(float degrees) {
    if (degrees == 0.0f) return;
    engine::Transform& transform = GetTransform();
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
    transform.SetLocalRotation(transform.LocalRotation() * turn);
}

}  // namespace baton
