#pragma once
/// A moving body: the solid colliders on its object and below it (down to the next
/// Rigidbody) form one compound shape. The body writes its simulated pose back to
/// its object's transform after every physics step; a kinematic body instead
/// follows its transform (or MovePosition / MoveRotation) and pushes others.
///
/// Units: kg, metres, seconds; velocities in m/s, angular velocities in rad/s,
/// forces in N, torques in N·m. Deactivation (sleeping) is off: every body is
/// simulated every step, which keeps the headless simulation deterministic.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/PhysicsOwner.h"

class btCompoundShape;
class btCollisionShape;
class btConvexHullShape;
class btRigidBody;

namespace engine {

class PhysicsCollider;
class PhysicsWorld;

/// How AddForce / AddTorque read their argument.
enum class ForceMode {
    Force,           ///< N (N·m), spread over the coming step
    Acceleration,    ///< m/s² (rad/s²), mass ignored
    Impulse,         ///< N·s (N·m·s), applied at once
    VelocityChange,  ///< m/s (rad/s), applied at once, mass ignored
};

class Rigidbody : public Component, public PhysicsOwner {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    /// Refused with a log line when not a finite number above zero.
    bool SetMass(float kg);
    /// Centre of mass in the object's local space, metres.
    const glm::vec3& CenterOfMass() const { return centerOfMass_; }
    bool SetCenterOfMass(const glm::vec3& local);
    glm::vec3 WorldCenterOfMass() const;

    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// Linear and angular damping, fraction of velocity lost per second (0..1).
    void SetDamping(float linear, float angular);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    /// Velocity of the body at a world point, m/s.
    glm::vec3 PointVelocity(const glm::vec3& worldPoint) const;

    /// Physics moves: a kinematic body travels there during the next step and pushes
    /// what it meets; a dynamic body is placed there.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);

    /// Radius of the sphere swept from the centre of mass for continuous collision, metres.
    /// By default a fifth of the body's thinnest side, which suits free bodies; a car riding
    /// with its centre of mass close to the road sets a small one, so the road below never
    /// stops the sweep.
    void SetSweptSphereRadius(float metres);

    /// Rebuilds the compound shape before the next step (a collider joined or left).
    void MarkShapeDirty() { shapeDirty_ = true; }
    /// The Bullet body (for the vehicle model); null before Awake.
    btRigidBody* Bullet() const { return body_.get(); }
    PhysicsWorld* World() const { return world_.get(); }

    // PhysicsOwner
    GameObject* OwnerObject() override { return &GetGameObject(); }
    Collider* ColliderOfPart(int part) override;
    Rigidbody* Body() override { return this; }
    int PhysicsLayer() const override;
    SurfaceKind Surface() const override;
    void SyncToPhysics() override;
    void SyncFromPhysics() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RebuildShape();
    btCollisionShape* SweepableShape();
    void UpdateMassProperties();
    void PlaceBodyFromTransform();
    void ApplyFlags();

    float mass_ = 1.0f;
    glm::vec3 centerOfMass_{0.0f};
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool shapeDirty_ = true;
    bool inWorld_ = false;
    int lastLayer_ = -1;
    std::optional<float> sweptRadius_;
    std::optional<glm::vec3> movePosition_;
    std::optional<glm::quat> moveRotation_;
    std::shared_ptr<PhysicsWorld> world_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<std::unique_ptr<btCollisionShape>> parts_;
    std::unique_ptr<btConvexHullShape> offsetHull_;       // the one offset part as a sweepable hull
    std::vector<Handle<PhysicsCollider>> partColliders_;  // null once a part's collider is gone
    std::unique_ptr<btRigidBody> body_;
    /// Bullet keeps a body's rotation as a matrix, and turning that into a quaternion costs more
    /// than comparing it: the rotation read last, kept with the matrix it came from, answers every
    /// later read (the syncs, the drivers: several a step) until the body turns.
    struct ReadRotation {
        std::array<float, 9> basis{};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool known = false;
    };
    mutable ReadRotation readRotation_;
};

}  // namespace engine
