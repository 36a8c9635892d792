#pragma once
// Turns a copy of a car model template into a car the game can dress and
// drive: a Rigidbody and a VehicleController on the root, one wheel per wheel
// holder ("WheelHolder_FL", "_FR", "_RL", "_RR", in that wheel order) whose
// visual node is the holder and whose WheelCollider sits on a sibling
// "<holder>Collider" one suspension travel above it, the CarConfigApplyHelper
// with the model's body-part variants, and a ground contact shadow.
//
// The holders sit at the wheel centres; a holder's height above the model's
// origin (the ground) is taken as the wheel radius.

#include "vehicles/assembly/CarResourceHandle.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace baton {

struct CarAssemblyOptions {
    /// Held in place (menu stands, screenshots) instead of simulated: the body is
    /// kinematic and the controller disabled. A simulated car also gets its sounds
    /// (engine and collisions, vehicles/audio/CarSounds.h).
    bool kinematic = true;
};

/// The new car's root (child of `parent`, which may be null), or null for a
/// null template.
engine::GameObject* InstantiateCar(const Blueprint& model, engine::Scene& scene, engine::GameObject* parent,
                                   const CarAssemblyOptions& options = {});

}  // namespace baton
