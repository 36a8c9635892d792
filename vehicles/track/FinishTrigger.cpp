/*
 * Reports a race vehicle's entry, with this line's mode, to the component on its root; SpawnNode
 * falls back to the trigger's own transform when spawnTransform yields no object.
 */
#include "vehicles/track/FinishTrigger.h"

#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "vehicles/track/IRaceCar.h"

namespace baton {

engine::Transform& FinishTrigger::SpawnNode() const {
    engine::GameObject* spawn = spawnTransform.Get();
    return spawn ? spawn->GetTransform() : GetTransform();
}

void FinishTrigger::OnTriggerEnter(engine::Collider& other) {
    if (IRaceCar* car = IRaceCar::RaceCarOf(other.GetGameObject())) car->OnLapFinish(mode, SpawnNode());
}

}  // namespace baton
