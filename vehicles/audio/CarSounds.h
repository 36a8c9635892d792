#pragma once
/// The sounds of a car in play: its engine (the engine sound model when the car has none, the
/// engine-sound generator placed on the car and the feed that drives it, on a child object
/// "EngineSound") and the knocks of its collisions. The car assembly adds them to every car
/// that is driven (not to cars held on a stand).
///
/// Placed sounds need ears: when the scene has no AudioListener yet, one is put on the
/// scene's first camera (in a race, the follow camera).
namespace engine {
class GameObject;
}

namespace baton {

/// Adds the sounds to the car whose VehicleController is on `carRoot`.
void AddCarSounds(engine::GameObject& carRoot);

}  // namespace baton
