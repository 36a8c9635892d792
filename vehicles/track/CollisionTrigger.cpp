/*
 * Compares the entering collider's layer with carLayer and invokes the argument-free event on a
 * match.
 */
#include "vehicles/track/CollisionTrigger.h"

#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"

namespace baton {

void CollisionTrigger::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() == carLayer) enterEvents.Invoke();
}

}  // namespace baton
