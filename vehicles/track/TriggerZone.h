#pragma once
/// Base of the zones that act on what is inside their trigger every physics step:
/// keeps the colliders that entered and have not left, and finds the body each of
/// them moves with (the rigid body of the collider's root when the collider has a
/// parent, else of its own object).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class Rigidbody;
}

namespace baton {

class TriggerZone : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void FixedUpdate() override;

protected:
    /// Acts on one body of a collider inside, for a step of `dt` seconds.
    virtual void Act(engine::Rigidbody& body, float dt) = 0;
    static engine::Rigidbody* BodyOf(engine::Collider& collider);

private:
    std::vector<engine::Handle<engine::Collider>> inside_;
};

}  // namespace baton
