#pragma once
/// A zone that slows what moves through it: each step the speed loses
/// drag x speed² x 0.01 m/s and the spin angDrag x spin² rad/s, each at most down
/// to standing still (never reversed).
#include "vehicles/track/TriggerZone.h"

namespace baton {

class DragZone : public TriggerZone {
public:
    float drag = 0.1f;
    float angDrag = 0.0f;

protected:
    void Act(engine::Rigidbody& body, float dt) override;
};

}  // namespace baton
