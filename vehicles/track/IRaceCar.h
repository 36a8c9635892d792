#pragma once
/// What track objects and the race HUD need from the networked race component on
/// the root of every race vehicle (MultiplayerCarController implements it); found
/// with RaceCarOf on the root of a collider's hierarchy.
#include "vehicles/track/FinishMode.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace baton {

class IRaceCar {
public:
    virtual ~IRaceCar() = default;
    /// True when the local player owns this vehicle.
    virtual bool IsMine() const = 0;
    /// The vehicle respawns at `node` (its position and rotation) on its next reset.
    virtual void UpdateResetTransform(engine::Transform& node) = 0;
    /// A start or finish line was crossed; `node` is where the next vehicle appears.
    virtual void OnLapFinish(FinishMode mode, engine::Transform& node) = 0;
    virtual void ResetToCheckpoint() = 0;
    virtual void SwitchCameraMode() = 0;

    /// The race component on the root of `object`'s hierarchy, or nullptr.
    static IRaceCar* RaceCarOf(engine::GameObject& object);
};

}  // namespace baton
