/*
 * Gives the default speed, an unsigned length that is 0 without a body.
 */
#include "vehicles/input/IVehicle.h"

#include <glm/geometric.hpp>

#include "platform/physics/Rigidbody.h"

namespace baton {

float IVehicle::Speed() const {
    const engine::Rigidbody* body = CachedRigidbody();
    return body ? glm::length(body->Velocity()) : 0.0f;
}

}  // namespace baton
