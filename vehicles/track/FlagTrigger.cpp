/*
 * A one-shot pickup whose state and two visuals change together through SetIsActive: Start arms
 * it, and the local car's first entry disarms it.
 */
#include "vehicles/track/FlagTrigger.h"

#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "vehicles/track/IRaceCar.h"
#include "vehicles/track/RaceChores.h"

namespace baton {

void FlagTrigger::SetIsActive(bool value) {
    isActive = value;
    if (engine::GameObject* o = notCollectedGo.Get()) o->SetActive(value);
    if (engine::GameObject* o = collectedGo.Get()) o->SetActive(!value);
}

void FlagTrigger::Start() { SetIsActive(true); }

void FlagTrigger::OnTriggerEnter(engine::Collider& other) {
    // Keeps a second collider of the same car from reporting the chore again.
    if (!isActive) return;
    IRaceCar* car = IRaceCar::RaceCarOf(other.GetGameObject());
    if (!car || !car->IsMine()) return;
    RaceChores::Perform(DailyChoresTypes::CollectFlags, 1);
    SetIsActive(false);
}

}  // namespace baton
