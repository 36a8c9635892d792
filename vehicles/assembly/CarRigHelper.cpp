/*
 * Rigs a car from two left-side anchors. Apply checks the references first, so a failed run
 * changes nothing, then shifts the chassis, derives four wheel spots and moves colliders and
 * holders there. PlaceWheel then fills each holder with a wheel turned by RightAlong. The arrays
 * in Apply share the order FL, FR, RL, RR, so even indices are left wheels and odd ones right.
 */
#include "vehicles/assembly/CarRigHelper.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/assets/ModelAsset.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/WheelCollider.h"

namespace baton {

namespace {

// The rotation turning +x onto `dir` (unit), also for the opposite direction.
glm::quat RightAlong(const glm::vec3& dir) {
    glm::vec3 d = glm::normalize(dir);
    // Close to -x the cross product below shrinks to almost nothing and gives no usable axis, so a
    // half turn about y is used instead.
    if (glm::dot(d, glm::vec3(1, 0, 0)) < -0.9999f) {
        return glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    }
    glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), d);
    float len = glm::length(axis);
    if (len < 1e-6f) {
        return glm::quat(1, 0, 0, 0);
    }
    // len is the sine and d.x the cosine of the angle. For dir (0, 0, 1) the axis is (0, -1, 0)
    // and atan2(1, 0) gives a quarter turn.
    return glm::angleAxis(std::atan2(len, d.x), axis / len);
}

}  // namespace

void CarRigHelper::PlaceWheel(const glm::vec3& dir, engine::GameObject& parent) {
    engine::Scene* scene = parent.GetScene();
    engine::GameObject* ref = wheelRef.Get();
    if (scene == nullptr || ref == nullptr) {
        return;
    }
    const auto children = parent.GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        scene->DestroyImmediate(&(*it)->GetGameObject());
    }
    engine::GameObject* copy = engine::ModelAsset::FromObject(*ref)->Instantiate(*scene, &parent);
    // Apply switches the reference wheel off at its end, so on a later run the copy has to be
    // switched on explicitly.
    copy->SetActive(true);
    copy->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    copy->GetTransform().SetRotation(RightAlong(dir));
}

void CarRigHelper::Apply() {
    engine::GameObject *fl = wAnchorFL.Get(), *rl = wAnchorRL.Get(), *chassis = chassisRoot.Get(),
                       *ref = wheelRef.Get();
    engine::GameObject* holders[4] = {whHolderFL.Get(), whHolderFR.Get(), whHolderRL.Get(), whHolderRR.Get()};
    engine::WheelCollider* colliders[4] = {whCollderFL.Get(), whCollderFR.Get(), whCollderRL.Get(), whCollderRR.Get()};
    bool missing = !fl || !rl || !chassis || !ref ||
                   std::find(std::begin(holders), std::end(holders), nullptr) != std::end(holders) ||
                   std::find(std::begin(colliders), std::end(colliders), nullptr) != std::end(colliders);
    if (missing) {
        engine::log::Error("Car rig: an anchor, holder, collider, chassis or reference wheel is missing");
        return;
    }
    engine::Transform& c = chassis->GetTransform();
    // Both anchors are read in chassis space before the chassis is reparented and shifted, so the
    // same local points still mark the wheel spots on the body afterwards.
    glm::vec3 f = c.InverseTransformPoint(fl->GetTransform().Position());
    glm::vec3 r = c.InverseTransformPoint(rl->GetTransform().Position());
    c.SetParent(&GetTransform());
    // With f.y = 0.3 an upright, unscaled chassis goes to y = -0.3, which brings the front
    // anchor's height to 0 in the rig.
    c.SetLocalPosition({0.0f, -f.y, 0.0f});
    // The right side mirrors the left in chassis x: (-0.8, 0.3, 1.2) gives (0.8, 0.3, 1.2).
    const glm::vec3 local[4] = {f, {-f.x, f.y, f.z}, r, {-r.x, r.y, r.z}};
    auto* refRenderer = ref->GetComponentInChildren<engine::MeshRenderer>(true);
    // Half the world height of the reference wheel. Without a renderer it is 0, and the colliders
    // keep the radius they have.
    float radius = refRenderer ? refRenderer->WorldBounds().extents.y : 0.0f;
    for (int i = 0; i < 4; ++i) {
        colliders[i]->GetTransform().SetPosition(c.TransformPoint(local[i]));
        if (radius > 0.0f) colliders[i]->SetRadius(radius);
        holders[i]->GetTransform().SetPosition(colliders[i]->GetTransform().Position());
    }
    fl->GetTransform().SetPosition(holders[0]->GetTransform().Position());
    rl->GetTransform().SetPosition(holders[2]->GetTransform().Position());
    for (int i = 0; i < 4; ++i) {
        PlaceWheel(i % 2 == 0 ? glm::vec3(-1, 0, 0) : glm::vec3(1, 0, 0), *holders[i]);
    }
    ref->SetActive(false);
    GetGameObject().SetName(chassis->Name());
}

}  // namespace baton
