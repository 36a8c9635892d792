/*
 * Hands this object's transform to the race component on the entering collider's root; colliders
 * without one are ignored.
 */
#include "vehicles/track/CheckpointTrigger.h"

#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "vehicles/track/IRaceCar.h"

namespace baton {

void CheckpointTrigger::OnTriggerEnter(engine::Collider& other) {
    if (IRaceCar* car = IRaceCar::RaceCarOf(other.GetGameObject())) car->UpdateResetTransform(GetTransform());
}

}  // namespace baton
