/*
 * Turns the displayed car as the player drags, records the drag speed, and takes the driving
 * physics out of the model on the same step.
 */
#include "menus/CarMenuRotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"
#include "vehicles/network/MultiplayerCarController.h"

namespace baton {

void CarMenuRotate::SetDelta(glm::vec2 delta) {
    TurnAboutUp(-delta.x * rotationMtl);
    const float dt = engine::Time::DeltaTime();
    if (dt > 0.0f) RecordSample(-delta.x / dt);
    // Repeated on each step, so a model swapped in under this object is covered from its next
    // drag.
    MakeModelInert();
}

void CarMenuRotate::MakeModelInert() {
    // A race vehicle's network component would reset, stream and explode the display car.
    if (auto* race = GetGameObject().GetComponentInChildren<MultiplayerCarController>(true)) race->SetEnabled(false);
    auto* controller = GetGameObject().GetComponentInChildren<engine::VehicleController>(true);
    // The body and the wheels are reached through the controller, so without one they stay as they
    // are.
    if (!controller) return;
    controller->SetEnabled(false);
    if (engine::Rigidbody* body = controller->CachedRigidbody()) body->SetKinematic(true);
    for (auto* wheel : controller->GetGameObject().GetComponentsInChildren<engine::WheelCollider>(true)) {
        wheel->SetEnabled(false);
    }
}

}  // namespace baton
