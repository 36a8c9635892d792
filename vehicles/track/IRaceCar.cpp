/*
 * Resolves an object anywhere in a vehicle's hierarchy to the race component at its root.
 */
#include "vehicles/track/IRaceCar.h"

#include "platform/core/GameObject.h"

namespace baton {

IRaceCar* IRaceCar::RaceCarOf(engine::GameObject& object) {
    return object.GetTransform().Root().GetGameObject().GetComponent<IRaceCar>();
}

}  // namespace baton
