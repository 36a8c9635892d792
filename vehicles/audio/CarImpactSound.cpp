/*
 * Turns collision events into positioned knock sounds.
 */
#include "vehicles/audio/CarImpactSound.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/audio/SoundEffects.h"
#include "platform/core/Collision.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace baton {

void CarImpactSound::OnCollisionEnter(const engine::Collision& collision) {
    const float speed = glm::length(collision.relativeVelocity);
    const double now = engine::Time::TimeSeconds();
    if (speed < minSpeed || now - lastKnock < interval) return;
    // Only a played knock restarts the wait, so a soft touch does not mute a hard hit right after
    // it.
    lastKnock = now;
    // With the defaults, 8.75 m/s gives 6.25 / 12.5 = 0.5. The inner 0.1 prevents a division by
    // zero when both speeds are equal.
    const float loudness = std::clamp((speed - minSpeed) / std::max(loudSpeed - minSpeed, 0.1f), 0.15f, 1.0f);
    const glm::vec3 at = collision.contacts.empty() ? GetTransform().Position() : collision.contacts.front().point;
    engine::SoundEffects::PlayAt(engine::SoundEffect::Collision, at, loudness);
}

}  // namespace baton
