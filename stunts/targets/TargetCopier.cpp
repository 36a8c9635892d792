/*
 * Rebuilds an object tree piece by piece. CopyTree walks the template depth first: it creates an
 * object, hides it, copies its layer, tag and local pose, passes its components to CopyComponents
 * and then does the same for the children. CopyComponents picks a helper by the component's
 * runtime type, so a further kind of component is carried over only once it has a branch there.
 * Copy wraps the walk, then places the root in the world and sets its active flag last.
 */
#include "stunts/targets/TargetCopier.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "stunts/darts/DartBoardRb.h"

namespace baton {

namespace {

void CopyColliderSettings(const engine::PhysicsCollider& from, engine::PhysicsCollider& to) {
    to.SetTrigger(from.IsTrigger());
    to.SetCenter(from.Center());
    to.SetFriction(from.Friction());
    to.SetSurface(from.Surface());
}

// Uses the cast as the type test: on a mismatch it returns false before touching `to`, so the
// caller can go on to the next type.
template <class ColliderType, class Shape>
bool CopyColliderAs(const engine::Component& from, engine::GameObject& to, Shape shape) {
    auto* source = dynamic_cast<const ColliderType*>(&from);
    if (!source) return false;
    auto* copy = to.AddComponent<ColliderType>();
    shape(*source, *copy);
    CopyColliderSettings(*source, *copy);
    return true;
}

void CopyCollider(const engine::Component& from, engine::GameObject& to) {
    // A cylinder is a capsule with flat ends: try it first.
    auto capsule = [](const engine::CapsuleCollider& s, engine::CapsuleCollider& c) {
        c.SetShape(s.Radius(), s.Height(), s.Direction());
    };
    if (CopyColliderAs<engine::CylinderCollider>(from, to, capsule)) return;
    // A cylinder would pass this cast too, being a kind of capsule, and would come out as a plain
    // capsule if this line ran first.
    if (CopyColliderAs<engine::CapsuleCollider>(from, to, capsule)) return;
    if (CopyColliderAs<engine::BoxCollider>(from, to, [](const auto& s, auto& c) { c.SetSize(s.Size()); })) return;
    // The last try, so its result is dropped: a component that is none of these types adds nothing
    // to `to`.
    CopyColliderAs<engine::SphereCollider>(from, to, [](const auto& s, auto& c) { c.SetRadius(s.Radius()); });
}

void CopyRenderer(const engine::MeshRenderer& from, engine::GameObject& to) {
    auto* copy = to.AddComponent<engine::MeshRenderer>();
    copy->SetMesh(from.GetMesh());
    copy->SetSharedMaterials(from.SharedMaterials());
    copy->SetPropertyBlock(from.PropertyBlock());
}

void CopyBody(const engine::Rigidbody& from, engine::GameObject& to) {
    auto* copy = to.AddComponent<engine::Rigidbody>();
    copy->SetMass(from.Mass());
    copy->SetCenterOfMass(from.CenterOfMass());
    copy->SetKinematic(from.IsKinematic());
    copy->SetUseGravity(from.UseGravity());
}

void CopyPiece(const DartBoardRb& from, engine::GameObject& to) {
    auto* copy = to.AddComponent<DartBoardRb>();
    copy->score = from.score;
    copy->ignoredColliders = from.ignoredColliders;
}

void CopyComponents(const engine::GameObject& from, engine::GameObject& to) {
    for (auto* component : from.GetComponents<engine::Component>()) {
        if (auto* renderer = dynamic_cast<const engine::MeshRenderer*>(component)) {
            CopyRenderer(*renderer, to);
        } else if (auto* body = dynamic_cast<const engine::Rigidbody*>(component)) {
            CopyBody(*body, to);
        } else if (auto* piece = dynamic_cast<const DartBoardRb*>(component)) {
            CopyPiece(*piece, to);
        } else {
            CopyCollider(*component, to);
        }
    }
}

// The copy of `source` and its subtree, itself left hidden.
engine::GameObject* CopyTree(const engine::GameObject& source, engine::GameObject* parent) {
    engine::GameObject* copy = source.GetScene()->CreateObject(source.Name(), parent);
    copy->SetActive(false);  // nothing wakes while it is being put together
    copy->SetLayer(source.Layer());
    copy->SetTag(source.Tag());
    const engine::Transform& from = source.GetTransform();
    engine::Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    CopyComponents(source, *copy);
    for (engine::Transform* child : from.Children()) {
        // The child's own flag is set only after its whole subtree is built, and while `copy` is
        // still hidden.
        CopyTree(child->GetGameObject(), copy)->SetActive(child->GetGameObject().ActiveSelf());
    }
    return copy;
}

}  // namespace

engine::GameObject* TargetCopier::Copy(const engine::GameObject& source, engine::GameObject* parent) {
    // CopyTree creates objects through the template's scene, so a template that is in no scene has
    // to stop here.
    if (!source.GetScene()) return nullptr;
    engine::GameObject* copy = CopyTree(source, parent);
    const engine::Transform& from = source.GetTransform();
    // The local pose set by CopyTree is relative to the new parent. A template at local x 1 under
    // a plain parent at x 10 stands at world x 11; under a parent at the origin its copy would
    // land at x 1 without this step.
    copy->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
    copy->SetActive(source.ActiveSelf());  // the body wakes at the template's pose
    return copy;
}

}  // namespace baton
