#pragma once
/// A start or finish line: a vehicle entering it reports the lap line to its race
/// component with the node where the next vehicle appears (spawnTransform, or the
/// trigger's own node). Lap counting belongs to the race session.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "vehicles/track/FinishMode.h"

namespace baton {

class FinishTrigger : public engine::Component {
public:
    FinishMode mode = FinishMode::Start;
    engine::Handle<engine::GameObject> spawnTransform;

    /// The node a lap finish on this line hands on.
    engine::Transform& SpawnNode() const;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace baton
