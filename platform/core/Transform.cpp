/*
 * Stores each pose as local values and derives world values by walking up the parent chain. Every
 * change to a local value or a link ends in Touch, which drops the cached world matrices below and
 * then tells the watchers. Matrices are rebuilt on the next read, parents first. Two pieces of
 * bookkeeping keep the downward walks short: the matrix-known flags and the per-subtree watcher
 * tally, which Link and Unlink must carry from one ancestor chain to the other.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// fmod keeps the sign of its input: -90 stays -90 and becomes 270 here, while 725 gives 5.
float Wrap360(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// Divides per axis; a zero divisor gives 0 rather than infinity or NaN, as for a parent flattened
// on that axis.
glm::vec3 Divided(const glm::vec3& a, const glm::vec3& b) {
    auto safe = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}

}  // namespace

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) {
        return true;
    }
    if (newParent != nullptr && (newParent == this || newParent->IsChildOf(*this))) {
        log::Error("Cannot parent {} under itself or one of its children", owner->Name());
        return false;
    }
    // The world pose must be read before Unlink, because afterwards the same local values give a
    // different one.
    const auto position = Position();
    const auto rotation = Rotation();
    const auto scale = LossyScale();
    Unlink();
    // Runs between Unlink and Link, so the object is a root when the other scene adopts it.
    if (newParent != nullptr && newParent->owner->GetScene() != owner->GetScene()) {
        newParent->owner->GetScene()->Adopt(*owner);
    }
    Link(newParent);
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // A world scale of 2 under a parent of world scale 4 becomes a local scale of 0.5.
        SetLocalScale(parent ? Divided(scale, parent->LossyScale()) : scale);
    }
    owner->RefreshActivation();
    return true;
}

// Adds the whole subtree's watcher tally to the new ancestors, not just this transform's own
// watchers.
void Transform::Link(Transform* newParent) {
    parent = newParent;
    Touch();
    if (parent != nullptr) {
        parent->children.push_back(this);
        parent->CountWatchers(static_cast<std::ptrdiff_t>(watchedBelow));
    }
}

void Transform::Unlink() {
    if (parent != nullptr) {
        std::erase(parent->children, this);
        // Needs the old parent pointer, so the tally is taken back before the link is cleared.
        parent->CountWatchers(-static_cast<std::ptrdiff_t>(watchedBelow));
    }
    parent = nullptr;
    Touch();
}

void Transform::Touch() {
    ForgetWorldMatrix();
    if (watchedBelow > 0) {
        TellWatchers();
    }
}

// Stops early where nothing can be cached: a transform without a known matrix has no descendant
// with one. Setting a position ten times between reads therefore walks the children at most once.
void Transform::ForgetWorldMatrix() {
    if (!worldMatrixKnown) {
        return;
    }
    worldMatrixKnown = false;
    if (!childMatrixKnown) {
        return;
    }
    childMatrixKnown = false;
    for (Transform* child : children) {
        child->ForgetWorldMatrix();
    }
}

// Runs even when no matrix was cached, since watchers hold their own copies. The lists are
// iterated directly, so a callback must not add or remove watchers or children.
void Transform::TellWatchers() const {
    for (TransformWatcher* watcher : watchers) {
        watcher->OnWorldPoseChanged();
    }
    for (const Transform* child : children) {
        if (child->watchedBelow > 0) {
            child->TellWatchers();
        }
    }
}

void Transform::TellLayerWatchers() const {
    for (TransformWatcher* watcher : watchers) {
        watcher->OnLayerChanged();
    }
}

void Transform::Watch(TransformWatcher& watcher) {
    watchers.push_back(&watcher);
    CountWatchers(1);
}

// Removes every registration of this watcher and lowers the tally by that number; an unknown
// watcher removes none and changes nothing.
void Transform::Unwatch(TransformWatcher& watcher) {
    const auto removed = std::erase(watchers, &watcher);
    CountWatchers(-static_cast<std::ptrdiff_t>(removed));
}

void Transform::CountWatchers(std::ptrdiff_t count) {
    if (count == 0) {
        return;
    }
    for (Transform* t = this; t != nullptr; t = t->parent) {
        // Goes through a signed type because count is negative when watchers leave.
        t->watchedBelow = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(t->watchedBelow) + count);
    }
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent != nullptr) {
        t = t->parent;
    }
    return *t;
}

Transform* Transform::GetChild(std::size_t index) const { return index < children.size() ? children[index] : nullptr; }

// Backtracks between siblings of the same name: for "a/b", if the first "a" has no "b", the next
// "a" is tried.
Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const auto name = path.substr(0, slash);
    for (Transform* child : children) {
        if (child->owner->Name() != name) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return child;
        }
        if (Transform* found = child->Find(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

// Starts at the parent, so a transform is not its own child; SetParent tests that case separately.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = parent; t != nullptr; t = t->parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    localRotation = glm::normalize(rotation);
    Touch();
}

glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(localRotation); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

glm::vec3 Transform::Position() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const {
    return parent ? glm::normalize(parent->Rotation() * localRotation) : localRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    // World rotation is parent * local, so the inverse parent rotation goes on the left to solve
    // for local.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }

glm::vec3 Transform::LossyScale() const { return parent ? parent->LossyScale() * localScale : localScale; }

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    // Neither local value depends on the other: set both, then record the change once.
    localPosition = parent ? parent->InverseTransformPoint(position) : position;
    localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
    Touch();
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    if (worldMatrixKnown) {
        return worldMatrix;
    }
    // Translation * rotation * scale, written out: the rotation's axes scaled and the position,
    // without multiplying out the ones and zeros of three full matrices.
    glm::mat4 local = glm::mat4_cast(localRotation);
    local[0] *= localScale.x;
    local[1] *= localScale.y;
    local[2] *= localScale.z;
    local[3] = glm::vec4(localPosition, 1.0f);
    // The recursion caches every ancestor's matrix before this one, which keeps the rule
    // ForgetWorldMatrix relies on.
    worldMatrix = parent ? parent->LocalToWorldMatrix() * local : local;
    if (parent != nullptr) {
        // Without this flag a later change of the parent would stop there and leave this matrix
        // stale.
        parent->childMatrixKnown = true;
    }
    worldMatrixKnown = true;
    return worldMatrix;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

glm::vec3 Transform::Forward() const { return TransformDirection({0.0f, 0.0f, 1.0f}); }

glm::vec3 Transform::Right() const { return TransformDirection({1.0f, 0.0f, 0.0f}); }

glm::vec3 Transform::Up() const { return TransformDirection({0.0f, 1.0f, 0.0f}); }

// Multiplying on the right turns about the transform's own axes; on the left it would turn about
// the parent's.
void Transform::Rotate(const glm::vec3& degrees) { SetLocalRotation(localRotation * FromEuler(degrees)); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 direction = target - Position();
    // A target at the current position gives no direction to normalize, so the rotation is left
    // alone.
    if (glm::length(direction) < 1e-6f) {
        return;
    }
    // The left-handed variant maps +z, the axis Forward uses, onto the direction.
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat x = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat y = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat z = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first, giving Z, then X, then Y. ToEuler reads its matrix entries
    // for this same order.
    return glm::normalize(y * x * z);
}

glm::vec3 Transform::ToEuler(const glm::quat& rotation) {
    // m[col][row] of R = Ry * Rx * Rz; R(1,2) = -sin x.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the entry slightly past 1, where asin would return NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Near x = 90 or -90 degrees (from about 89.2) cos x nears 0, and so do both arguments of each
    // atan2 below, leaving yaw and roll undefined.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With z held at 0, the first column is (cos y, 0, -sin y), which yields the yaw alone.
        y = std::atan2(-m[0][2], m[0][0]);  // gimbal lock: fold the roll into the yaw
    }
    const glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    return {Wrap360(degrees.x), Wrap360(degrees.y), Wrap360(degrees.z)};
}

}  // namespace engine
