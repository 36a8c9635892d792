#pragma once
/// The physics of one scene: a component on a hidden object that owns the scene's
/// PhysicsWorld and steps it once per fixed step of the engine loop, after every
/// component's FixedUpdate. Physics
/// components find it through Of(scene), which creates it on first use; it dies
/// with its scene. Casts and collision rules are reached through World().
/// The world is shared: every body and collider holds it while it is registered,
/// so removing them stays safe in whatever order a scene is torn down.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Subscription.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class Scene;

class PhysicsScene : public Component {
public:
    PhysicsScene();
    ~PhysicsScene() override;

    /// The scene's physics, created on first use.
    static PhysicsScene& Of(Scene& scene);
    /// The scene's physics world, created on first use.
    static PhysicsWorld& WorldOf(Scene& scene) { return Of(scene).World(); }
    static std::shared_ptr<PhysicsWorld> SharedWorldOf(Scene& scene) { return Of(scene).world_; }
    /// Stops or restores contacts between two colliders (their bodies, when they have one).
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

    PhysicsWorld& World() { return *world_; }

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    std::shared_ptr<PhysicsWorld> world_;
    Scene* scene_ = nullptr;
    /// The loop's physics step; without a loop (bare scenes) FixedUpdate steps instead.
    Subscription stepHook_;
    bool hooked_ = false;
};

}  // namespace engine
