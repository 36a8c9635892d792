/*
 * Tracks colliders from enter to exit and passes their bodies to the subclass's Act each physics
 * step. Entries are per collider, so a body with two colliders inside gets two Act calls per step.
 */
#include "vehicles/track/TriggerZone.h"

#include <algorithm>

#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace baton {

void TriggerZone::OnTriggerEnter(engine::Collider& other) { inside_.emplace_back(&other); }

void TriggerZone::OnTriggerExit(engine::Collider& other) {
    auto it = std::find_if(inside_.begin(), inside_.end(), [&](const auto& h) { return h.Get() == &other; });
    if (it != inside_.end()) inside_.erase(it);
}

engine::Rigidbody* TriggerZone::BodyOf(engine::Collider& collider) {
    engine::Transform& t = collider.GetTransform();
    engine::GameObject& holder = t.Parent() ? t.Root().GetGameObject() : collider.GetGameObject();
    return holder.GetComponent<engine::Rigidbody>();
}

void TriggerZone::FixedUpdate() {
    // Drops handles whose collider no longer exists, so the list does not depend on an exit event
    // for them.
    std::erase_if(inside_, [](const auto& h) { return !h; });
    float dt = engine::Time::FixedDeltaTime();
    // Iterates over a copy, so enter or exit events raised during Act cannot invalidate the loop;
    // each handle is resolved again in case an earlier Act removed its collider.
    for (auto& handle : std::vector(inside_)) {
        engine::Collider* c = handle.Get();
        engine::Rigidbody* body = c ? BodyOf(*c) : nullptr;
        if (body) Act(*body, dt);
    }
}

}  // namespace baton
