/*
 * Keeps a game object's transform and a Bullet rigid body in step. Bullet turns a body about its
 * origin, so that origin sits at the centre of mass, and each pose passed either way is shifted by
 * the rotated `centerOfMass_`. Awake builds the body and its shape, OnEnable and OnDisable put it
 * in the world and take it out. SyncToPhysics carries rebuilt shapes, queued moves and teleports
 * into Bullet, and SyncFromPhysics copies the simulated pose back. Colliders become parts of one
 * compound, whose part numbers lead back to the collider that was hit.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <cstring>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bit for bit: the conversion to a quaternion tells apart what == takes as equal (0 and -0).
bool SameBasis(const btMatrix3x3& m, const std::array<float, 9>& kept) {
    // Compares three floats a row, because a Bullet row is a four-lane vector whose last lane is
    // padding.
    for (int row = 0; row < 3; ++row)
        if (std::memcmp(&m[row][0], &kept[static_cast<std::size_t>(3 * row)], 3 * sizeof(float)) != 0) return false;
    return true;
}

std::array<float, 9> Elements(const btMatrix3x3& m) {
    // Row by row, the layout SameBasis indexes with 3 * row.
    return {m[0].x(), m[0].y(), m[0].z(), m[1].x(), m[1].y(), m[1].z(), m[2].x(), m[2].y(), m[2].z()};
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // The world only refers to the body, so it must let go before `body_` is freed. After
    // OnDisable `inWorld_` is false and nothing is removed twice.
    if (inWorld_ && world_ && body_) world_->Remove(*body_);
}

// Zero is refused along with negative and non-finite values, because Bullet takes a mass of 0 to
// mean an immovable body. A refused call leaves the old mass in force.
bool Rigidbody::SetMass(float kg) {
    if (!std::isfinite(kg) || kg <= 0.0f) {
        log::Error("Rigidbody mass rejected: {}", kg);
        return false;
    }
    mass_ = kg;
    UpdateMassProperties();
    return true;
}

bool Rigidbody::SetCenterOfMass(const glm::vec3& local) {
    if (!Finite(local)) {
        log::Error("Rigidbody centre of mass rejected: not a finite position");
        return false;
    }
    if (body_) {
        // Keep the object where it is: only the point the body turns about moves.
        glm::vec3 objectPosition = Position();  // already the object's origin, not the centre of mass
        // Position() subtracts `centerOfMass_`, so it has to be read before this assignment.
        // Unrotated, with the object at (0, 1, 0) and a new centre of (0, -0.5, 0), the body goes
        // to (0, 0.5, 0) and Position() still answers (0, 1, 0).
        centerOfMass_ = local;
        btTransform t = body_->getWorldTransform();
        t.setOrigin(bt::ToBt(objectPosition + Rotation() * centerOfMass_));
        body_->setWorldTransform(t);
        body_->setInterpolationWorldTransform(t);
    } else {
        centerOfMass_ = local;
    }
    // Part offsets are measured from the centre of mass, so they have to be worked out again; the
    // next SyncToPhysics does it.
    shapeDirty_ = true;
    return true;
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    return body_ ? bt::ToGlm(body_->getCenterOfMassPosition()) : GetTransform().TransformPoint(centerOfMass_);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (!body_) return;
    // Bullet files bodies as static, kinematic or dynamic when they are added: re-add.
    if (inWorld_) world_->Remove(*body_);
    // Flags and mass must be final before the body is added again, since they decide how Bullet
    // files it. `inWorld_` stays true throughout, as the body is back by the end.
    ApplyFlags();
    UpdateMassProperties();
    if (inWorld_) world_->AddBody(*body_, *this);
}

void Rigidbody::SetSweptSphereRadius(float metres) {
    if (!std::isfinite(metres) || metres <= 0.0f) return;
    // Kept apart from the body so that RebuildShape uses it in place of the radius it derives from
    // the shape.
    sweptRadius_ = metres;
    if (body_) body_->setCcdSweptSphereRadius(metres);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (body_) ApplyFlags();
}

void Rigidbody::SetDamping(float linear, float angular) {
    if (body_ && std::isfinite(linear) && std::isfinite(angular))
        body_->setDamping(std::clamp(linear, 0.0f, 1.0f), std::clamp(angular, 0.0f, 1.0f));
}

// Needs `body_`. With BT_DISABLE_WORLD_GRAVITY set, Bullet does not overwrite the zero gravity
// with the world's when the body is added. DISABLE_DEACTIVATION keeps the body from falling asleep
// when it comes to rest.
void Rigidbody::ApplyFlags() {
    int flags = body_->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags =
        kinematic_ ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(flags);
    body_->setFlags(useGravity_ ? body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                : body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(useGravity_ && world_ ? bt::ToBt(world_->Gravity()) : btVector3(0, 0, 0));
    body_->setActivationState(DISABLE_DEACTIVATION);
}

// A kinematic body gets zero mass and inertia, so forces cannot move it. Without parts there is no
// extent to derive inertia from, so a cube of 1 m sides stands in: at 12 kg that gives 2 kg·m²
// about each axis.
void Rigidbody::UpdateMassProperties() {
    if (!body_) return;
    btVector3 inertia(0, 0, 0);
    if (!kinematic_) {
        if (compound_->getNumChildShapes() > 0)
            body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
        else
            btBoxShape(btVector3(0.5f, 0.5f, 0.5f)).calculateLocalInertia(mass_, inertia);
    }
    body_->setMassProps(kinematic_ ? 0.0f : mass_, inertia);
    body_->updateInertiaTensor();
}

glm::vec3 Rigidbody::Position() const {
    if (!body_) return GetTransform().Position();
    return bt::ToGlm(body_->getCenterOfMassPosition()) - Rotation() * centerOfMass_;
}

void Rigidbody::SetPosition(const glm::vec3& p) {
    if (!Finite(p)) return;
    GetTransform().SetPosition(p);
    // Moving the body along with the transform leaves SyncToPhysics no difference to take for a
    // teleport.
    if (body_) PlaceBodyFromTransform();
}

glm::quat Rigidbody::Rotation() const {
    if (!body_) return GetTransform().Rotation();
    const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
    // The kept quaternion is tied to the basis it was converted from, so code that moves the body
    // need not invalidate it: a changed basis fails the comparison and is converted afresh.
    if (!readRotation_.known || !SameBasis(basis, readRotation_.basis))
        readRotation_ = {Elements(basis), bt::ToGlm(body_->getOrientation()), true};
    return readRotation_.rotation;
}

void Rigidbody::SetRotation(const glm::quat& q) {
    GetTransform().SetRotation(glm::normalize(q));
    if (body_) PlaceBodyFromTransform();
}

glm::vec3 Rigidbody::Velocity() const { return body_ ? bt::ToGlm(body_->getLinearVelocity()) : glm::vec3(0.0f); }

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (body_ && Finite(v)) body_->setLinearVelocity(bt::ToBt(v));
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return body_ ? bt::ToGlm(body_->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (body_ && Finite(w)) body_->setAngularVelocity(bt::ToBt(w));
}

glm::vec3 Rigidbody::PointVelocity(const glm::vec3& worldPoint) const {
    if (!body_) return glm::vec3(0.0f);
    // Despite its name, the Bullet call takes an offset from the centre of mass in world axes, and
    // adds angular velocity × offset to the linear velocity. Spinning at (0, 2, 0), a point at
    // offset (1, 0, 0) gains (0, 0, -2).
    return bt::ToGlm(body_->getVelocityInLocalPoint(bt::ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

// Only records the target; SyncToPhysics applies and clears it. A later call before then replaces
// it, and a non-finite one leaves it as it was.
void Rigidbody::MovePosition(const glm::vec3& p) {
    if (Finite(p)) movePosition_ = p;
}

void Rigidbody::MoveRotation(const glm::quat& q) { moveRotation_ = glm::normalize(q); }

// Forces gather until the next step and act over its length, while impulses change the velocity at
// once. The two modes that disregard mass multiply by it first, because Bullet divides by it: at 2
// kg, a VelocityChange of 3 becomes an impulse of 6 and adds 3 m/s.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!body_ || kinematic_ || !Finite(force)) return;
    btVector3 f = bt::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body_->applyCentralImpulse(f * mass_);
            break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!body_ || kinematic_ || !Finite(torque)) return;
    btVector3 t = bt::ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inertia differs by axis, so the modes that disregard it write the angular velocity
            // directly instead of scaling a torque. This one adds a single fixed step's worth: 5
            // rad/s² at a 0.02 s step adds 0.1 rad/s.
            body_->setAngularVelocity(body_->getAngularVelocity() + t * Time::FixedDeltaTime());
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t);
            break;
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (!body_ || kinematic_ || !Finite(force) || !Finite(worldPoint)) return;
    btVector3 f = bt::ToBt(force);
    // The lever arm runs from the centre of mass in world axes; a push off centre also turns the
    // body. Scaling by mass below cancels mass but not inertia, so the spin still depends on the
    // shape.
    btVector3 rel = bt::ToBt(worldPoint) - body_->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            body_->applyImpulse(f * mass_, rel);
            break;
    }
}

// `part` is the user index RebuildShape gave the shape. A number out of range falls back to the
// first collider, which is the right one for a body of a single part. The result can be null.
Collider* Rigidbody::ColliderOfPart(int part) {
    if (part >= 0 && part < static_cast<int>(partColliders_.size())) return partColliders_[part].Get();
    return partColliders_.empty() ? nullptr : partColliders_.front().Get();
}

int Rigidbody::PhysicsLayer() const { return GetGameObject().Layer(); }

SurfaceKind Rigidbody::Surface() const {
    const PhysicsCollider* first = partColliders_.empty() ? nullptr : partColliders_.front().Get();
    return first ? first->Surface() : SurfaceKind::Hard;
}

// The order matters: the body is constructed on the compound, ApplyFlags reads the world's
// gravity, and RebuildShape supplies the inertia the construction info leaves at zero. The body
// joins the world only in OnEnable.
void Rigidbody::Awake() {
    world_ = PhysicsScene::SharedWorldOf(*GetScene());
    compound_ = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get());
    body_ = std::make_unique<btRigidBody>(info);
    ApplyFlags();
    RebuildShape();
    PlaceBodyFromTransform();
}

void Rigidbody::OnEnable() {
    if (!body_ || inWorld_) return;
    // The transform may have moved while the body was out of the world, so the pose is refreshed
    // before it enters.
    PlaceBodyFromTransform();
    world_->AddBody(*body_, *this);
    ApplyFlags();
    inWorld_ = true;
}

void Rigidbody::OnDisable() {
    if (!inWorld_) return;
    world_->Remove(*body_);
    inWorld_ = false;
}

void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::RebuildShape() {
    shapeDirty_ = false;
    while (compound_->getNumChildShapes() > 0) compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
    // Cleared only after the compound has dropped its children, since it holds bare pointers to
    // shapes `parts_` owns. The body may still point at a freed part until setCollisionShape
    // below, so nothing in between may use its shape.
    parts_.clear();
    partColliders_.clear();
    const Transform& self = GetTransform();
    glm::quat inverse = glm::inverse(self.Rotation());
    for (PhysicsCollider* c : GetGameObject().GetComponentsInChildren<PhysicsCollider>()) {
        // Triggers do not make a body solid, and a collider that answers to another Rigidbody in
        // the hierarchy is left to that one.
        if (c->IsTrigger() || !c->IsActiveAndEnabled() || c->GetGameObject().GetComponentInParent<Rigidbody>() != this)
            continue;
        const Transform& t = c->GetTransform();
        auto shape = c->CreateShape(t.LossyScale(), true);
        if (!shape) continue;
        // The index equals the position in both `parts_` and `partColliders_`, which must grow
        // together for ColliderOfPart to work. Skipped colliders use up no number.
        shape->setUserIndex(static_cast<int>(parts_.size()));
        glm::vec3 center = t.TransformPoint(c->Center());
        // Undoes the object's position and rotation, then measures from the centre of mass. Scale
        // is not undone, as CreateShape was given it. With the object at (10, 0, 0) unrotated, a
        // part centred at (10, 1, 0) and a centre of mass of (0, 0.25, 0), the offset is (0, 0.75,
        // 0).
        glm::vec3 local = inverse * (center - self.Position()) - centerOfMass_;
        compound_->addChildShape(bt::ToBt(local, inverse * t.Rotation()), shape.get());
        parts_.push_back(std::move(shape));
        partColliders_.push_back(c);
    }
    body_->setCollisionShape(SweepableShape());
    UpdateMassProperties();
    if (partColliders_.empty()) return;
    float friction = partColliders_.front()->Friction();  // alive: just collected
    body_->setFriction(friction);
    btVector3 lo, hi;
    compound_->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 extent = hi - lo;
    float size = extent[extent.minAxis()];
    // Sweep only when a step moves the body more than half its thinnest side.
    body_->setCcdMotionThreshold(size * 0.5f);
    // For a body measuring 2 × 1 × 4 m the thinnest side is 1, so sweeping starts at 0.5 m a step
    // with a 0.2 m sphere, small enough to fit inside the body.
    body_->setCcdSweptSphereRadius(sweptRadius_.value_or(size * 0.2f));
    if (inWorld_) world_->RefreshPairs(*body_);
}

// Bullet sweeps (continuous collision) only convex shapes, so a body of one part avoids
// the compound: a centred convex part is used as it is, an offset box or hull becomes a
// hull of its corners moved by the offset. Bodies of several parts stay compounds.
btCollisionShape* Rigidbody::SweepableShape() {
    // The body may still refer to the old hull here, so the caller must hand it the returned shape
    // straight away.
    offsetHull_.reset();
    if (compound_->getNumChildShapes() != 1) return compound_.get();
    btCollisionShape* child = compound_->getChildShape(0);
    const btTransform& offset = compound_->getChildTransform(0);
    // The absolute value is needed because q and -q are the same rotation; 0.99999 allows about
    // half a degree of turn.
    bool centred = offset.getOrigin().fuzzyZero() && std::abs(offset.getRotation().getW()) > 0.99999f;
    if (centred && child->isConvex()) return child;
    // An offset sphere or capsule has no corners to move, so it stays in the compound.
    auto* polyhedron = child->isPolyhedral() ? static_cast<btPolyhedralConvexShape*>(child) : nullptr;
    if (!polyhedron) return compound_.get();
    offsetHull_ = std::make_unique<btConvexHullShape>();
    // A box's corners include its margin, a hull's points do not: shrink a box's corners
    // by the margin the hull adds back, so the shape keeps its size.
    auto* box = dynamic_cast<btBoxShape*>(child);
    for (int i = 0; i < polyhedron->getNumVertices(); ++i) {
        btVector3 v;
        polyhedron->getVertex(i, v);
        if (box) {
            const btVector3& h = box->getHalfExtentsWithoutMargin();
            // The signs tell which corner this is. With a half extent of 0.5 and a margin of 0.04,
            // the corner goes in at 0.46 and the hull's margin brings it back to 0.5.
            v = btVector3(v.x() < 0 ? -h.x() : h.x(), v.y() < 0 ? -h.y() : h.y(), v.z() < 0 ? -h.z() : h.z());
        }
        // Passing false puts off the bounds, which are worked out once after the loop.
        offsetHull_->addPoint(offset * v, false);
    }
    offsetHull_->recalcLocalAabb();
    offsetHull_->setMargin(polyhedron->getMargin());
    return offsetHull_.get();
}

// The inverse of Position(). Setting the interpolation pose as well makes this a jump: Bullet
// finds no gap between the two from which to derive a kinematic body's velocity.
void Rigidbody::PlaceBodyFromTransform() {
    const Transform& t = GetTransform();
    glm::quat q = t.Rotation();
    btTransform pose = bt::ToBt(t.Position() + q * centerOfMass_, q);
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
}

// The shape is rebuilt first, then the layer is checked, then the pose is set. A queued move takes
// precedence over the transform and returns early; the transform catches up in SyncFromPhysics.
void Rigidbody::SyncToPhysics() {
    if (!body_) return;
    if (shapeDirty_) RebuildShape();
    int layer = PhysicsLayer();
    if (layer != lastLayer_) {
        lastLayer_ = layer;
        world_->RefreshPairs(*body_);
    }
    if (movePosition_ || moveRotation_) {
        // When only one of the two was queued, the other comes from the body's present pose.
        glm::vec3 p = movePosition_.value_or(Position());
        glm::quat q = moveRotation_.value_or(Rotation());
        movePosition_.reset();
        moveRotation_.reset();
        // A kinematic body keeps its interpolation pose, so Bullet derives the move's velocity.
        btTransform pose = bt::ToBt(p + q * centerOfMass_, q);
        body_->setWorldTransform(pose);
        if (!kinematic_) body_->setInterpolationWorldTransform(pose);
        return;
    }
    // The transform moved since the last step (a teleport, or a kinematic body being carried).
    const Transform& t = GetTransform();
    constexpr float kMoved = 1.0e-5f;
    // The tolerance absorbs rounding from converting the pose back and forth, which would
    // otherwise pass for a teleport. The dot product's absolute value treats q and -q as equal.
    if (glm::length(t.Position() - Position()) > kMoved ||
        std::abs(glm::dot(t.Rotation(), Rotation())) < 1.0f - kMoved) {
        glm::quat q = t.Rotation();
        btTransform pose = bt::ToBt(t.Position() + q * centerOfMass_, q);
        body_->setWorldTransform(pose);
        if (!kinematic_) body_->setInterpolationWorldTransform(pose);
    }
}

// Writes the same Position() and Rotation() that SyncToPhysics later compares against, so the
// simulation's own motion is not mistaken for a teleport.
void Rigidbody::SyncFromPhysics() {
    if (!body_) return;
    GetTransform().SetPositionAndRotation(Position(), Rotation());  // the rotation is read once, then kept
}

}  // namespace engine
