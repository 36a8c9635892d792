#pragma once
// Position, rotation and scale of a scene object, and its place in the object
// hierarchy. Every GameObject owns exactly one Transform; the parent/child links
// are non-owning (the Scene owns the objects). Positions are in metres, angles
// in degrees (Euler angles apply Z, then X, then Y), rotations are unit
// quaternions. World values are computed from the parent chain on demand (the world matrix
// is kept until it changes).

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

/// Something that keeps a copy of a transform's world pose and of its object's layer (a static
/// collider's physics object) and is told, on the spot, whenever either may have changed, instead
/// of looking every step.
class TransformWatcher {
public:
    /// The transform's own local pose, an ancestor's or its place in the hierarchy changed.
    /// Called in the middle of that change: the watcher only takes note of it.
    virtual void OnWorldPoseChanged() = 0;
    /// The layer of the transform's own object changed (an ancestor's layer is not inherited).
    virtual void OnLayerChanged() {}

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner; }

    // Hierarchy -------------------------------------------------------------
    Transform* Parent() const { return parent; }
    /// Re-parents (nullptr makes a root). With `worldPositionStays` the world
    /// pose is kept, otherwise the local values are. Refused (with a logged
    /// error) when `newParent` is this transform or one of its descendants.
    /// A parent in another scene moves this object's tree into that scene.
    bool SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& Root();
    std::size_t ChildCount() const { return children.size(); }
    Transform* GetChild(std::size_t index) const;
    const std::vector<Transform*>& Children() const { return children; }
    /// The descendant at a path of child names, "a/b/c" (relative to this
    /// transform, first match at each level); nullptr if there is none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    // Local pose -------------------------------------------------------------
    const glm::vec3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& position) {
        localPosition = position;
        Touch();
    }
    const glm::quat& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& scale) {
        localScale = scale;
        Touch();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose -------------------------------------------------------------
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// World scale, approximated per axis as the product of the local scales.
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    /// Kept until this transform or an ancestor changes: a moving object's children read it often.
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    /// Rotates a direction (no scale, no translation).
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    /// World +z, +x and +y axes of this transform (unit vectors).
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    /// Moves by a world-space offset, metres.
    void Translate(const glm::vec3& offset) { SetPosition(Position() + offset); }
    /// Rotates by Euler angles in degrees about the local axes.
    void Rotate(const glm::vec3& degrees);
    /// Turns so Forward() points at `target` with Up() towards `worldUp`.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    /// Tells `watcher` about every later change of this transform's world pose, until Unwatch.
    void Watch(TransformWatcher& watcher);
    void Unwatch(TransformWatcher& watcher);

    /// Converts Euler angles (degrees, Z then X then Y) to a rotation and back.
    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& rotation);

private:
    friend class GameObject;
    friend class Scene;
    void Link(Transform* newParent);
    void Unlink();
    /// Records a change of the local pose or the parent: forgets the world matrices of this
    /// transform and its descendants, and tells their watchers, whose world pose follows.
    void Touch();
    void ForgetWorldMatrix();
    void TellWatchers() const;
    void TellLayerWatchers() const;
    /// Adds `count` watchers to this transform's and its ancestors' tallies.
    void CountWatchers(std::ptrdiff_t count);

    GameObject* owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    /// LocalToWorldMatrix as last computed, while `worldMatrixKnown`. A transform knows its matrix
    /// only while its parent knows its own, so forgetting stops at a transform that knows none.
    mutable glm::mat4 worldMatrix{1.0f};
    mutable bool worldMatrixKnown = false;
    /// Whether a child may know its matrix: most of a moving object's children never compute
    /// theirs, and forgetting need not visit them.
    mutable bool childMatrixKnown = false;
    std::vector<TransformWatcher*> watchers;
    /// Watchers of this transform and of its descendants: a change walks down only where some are.
    std::size_t watchedBelow = 0;
};

}  // namespace engine
