#include "stunts/longjump/LongJumpLandingTrigger.h"

#include <algorithm>

#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "stunts/session/StuntPointsController.h"

namespace baton {

void LongJumpLandingTrigger::Awake() { car = GetComponent<engine::VehicleController>(); }

void LongJumpLandingTrigger::FixedUpdate() {
    engine::VehicleController* vehicle = car.Get();
    if (used || !vehicle) return;
    const std::vector<engine::VehicleWheel>& wheels = vehicle->Wheels();
    const bool grounded = std::any_of(wheels.begin(), wheels.end(), [](const engine::VehicleWheel& w) {
        const engine::WheelCollider* collider = w.collider.Get();
        return collider && collider->IsGrounded();
    });
    if (!grounded) return;
    Report();
    // The car stops dead where it touched down, so the spot is the one the player sees; its
    // wheels stop spinning too, or their grip would drive it on at once.
    if (engine::Rigidbody* body = vehicle->CachedRigidbody()) body->SetVelocity(glm::vec3(0.0f));
    for (engine::VehicleWheel& wheel : vehicle->Wheels())
        if (engine::WheelCollider* collider = wheel.collider.Get()) collider->Sim().state.angularVelocity = 0.0f;
}

void LongJumpLandingTrigger::OnCollisionEnter(const engine::Collision& collision) {
    if (used || !collision.gameObject || collision.gameObject->Layer() != floorLayer) return;
    Report();
}

void LongJumpLandingTrigger::Report() {
    used = true;
    if (StuntPointsController* rules = stuntPointsController.Get()) rules->OnLanding(GetTransform().Position());
}

}  // namespace baton
