/*
 * Keeps one registered physics world per scene, made on the first call to Of, and advances it in
 * fixed steps. Awake registers the component and hooks the stepping into the current Loop; with no
 * Loop, FixedUpdate steps the world instead. OnDestroy undoes both, leaving the destructor no
 * entry to erase.
 */
#include "platform/physics/PhysicsScene.h"

#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Loop.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsCollider.h"

namespace engine {
namespace {

std::unordered_map<Scene*, PhysicsScene*>& Registry() {
    static std::unordered_map<Scene*, PhysicsScene*> registry;
    return registry;
}

}  // namespace

PhysicsScene::PhysicsScene() : world_(std::make_shared<PhysicsWorld>()) {}

PhysicsScene::~PhysicsScene() {
    // A second PhysicsScene in the same scene finds the entry taken in Awake, so it must not erase
    // the first one's.
    if (scene_ && Registry().count(scene_) && Registry()[scene_] == this) Registry().erase(scene_);
}

PhysicsScene& PhysicsScene::Of(Scene& scene) {
    auto it = Registry().find(&scene);
    if (it != Registry().end()) return *it->second;
    GameObject* holder = scene.CreateObject("PhysicsScene");
    auto* physics = holder->AddComponent<PhysicsScene>();
    physics->scene_ = &scene;
    Registry()[&scene] = physics;
    return *physics;
}

void PhysicsScene::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    auto* pa = dynamic_cast<PhysicsCollider*>(&a);
    auto* pb = dynamic_cast<PhysicsCollider*>(&b);
    Scene* scene = a.GetScene();
    if (!pa || !pb || !scene) return;
    // Owner() gives the attached body for a solid collider, so the rule then covers that body's
    // other solid colliders too.
    Of(*scene).World().IgnoreCollision(pa->Owner(), pb->Owner(), ignore);
}

void PhysicsScene::Awake() {
    scene_ = GetScene();
    if (scene_ && !Registry().count(scene_)) Registry()[scene_] = this;
    if (Loop* loop = Loop::Current()) {
        stepHook_ = loop->AddFixedStepHook([this](float dt) { world_->Step(dt); });
        hooked_ = true;
    }
}

void PhysicsScene::FixedUpdate() {
    if (!hooked_) world_->Step(Time::FixedDeltaTime());
}

void PhysicsScene::OnDestroy() {
    stepHook_.Reset();
    // Stays true with the hook gone, so that a late FixedUpdate does not step the world.
    hooked_ = true;
    if (scene_ && Registry().count(scene_) && Registry()[scene_] == this) Registry().erase(scene_);
    scene_ = nullptr;
}

}  // namespace engine
