#pragma once
/// A zone that pushes what drives through it along its forward axis (`force` x the
/// step time as a continuous force, N per second of step) and, with applyRotation,
/// turns each body toward the zone's rotation at up to rotationSpeed degrees per second.
#include "vehicles/track/TriggerZone.h"

namespace baton {

class PushZone : public TriggerZone {
public:
    float force = 10000.0f;
    float rotationSpeed = 90.0f;  ///< degrees per second
    bool applyRotation = true;

protected:
    void Act(engine::Rigidbody& body, float dt) override;
};

}  // namespace baton
