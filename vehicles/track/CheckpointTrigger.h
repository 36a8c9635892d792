#pragma once
/// A checkpoint: a vehicle entering its trigger respawns here (the trigger's position
/// and rotation) on its next reset. The race component decides whose car records it.
#include "platform/core/Component.h"

namespace baton {

class CheckpointTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace baton
