#pragma once
// Design-time rigging of a raw car model: lowers the body so the front wheel
// anchor is at the rig's origin height, places the four wheel colliders and
// holders from the front-left and rear-left anchors (mirrored for the right
// side), sizes the colliders from a reference wheel and puts a copy of that
// wheel on every holder. Run by designers (baton-tool models rig), never in play.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class GameObject;
class WheelCollider;
}  // namespace engine

namespace baton {

class CarRigHelper : public engine::Component {
public:
    engine::Handle<engine::GameObject> wAnchorFL, wAnchorRL;
    engine::Handle<engine::GameObject> whHolderFL, whHolderRL, whHolderFR, whHolderRR;
    engine::Handle<engine::WheelCollider> whCollderFL, whCollderRL, whCollderFR, whCollderRR;
    engine::Handle<engine::GameObject> chassisRoot;
    engine::Handle<engine::GameObject> wheelRef;

    /// Rigs the model; logs and does nothing when a reference is missing.
    void Apply();
    /// Replaces the children of `parent` by an active copy of wheelRef at local
    /// zero whose right axis points along `dir` (world).
    void PlaceWheel(const glm::vec3& dir, engine::GameObject& parent);
};

}  // namespace baton
