#pragma once
/// Turns a contact the physics world reports into the engine's callbacks on the
/// components of one object: trigger enter/exit when either side is a trigger,
/// collision enter/exit otherwise.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/PhysicsOwner.h"

namespace engine {

void RouteContactBegin(GameObject& target, PhysicsOwner& self, PhysicsOwner& other, Collider* theirs,
                       const std::vector<ContactPointData>& points, const glm::vec3& relativeVelocity);
void RouteContactEnd(GameObject& target, PhysicsOwner& self, PhysicsOwner& other, Collider* theirs);

}  // namespace engine
