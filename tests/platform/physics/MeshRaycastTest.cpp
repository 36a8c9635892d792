// A caster's rays through MeshRaycast meet what the world's own Raycast meets, bit for bit: the
// same object (of two at the same place, the one Bullet's walk meets first), share of the ray,
// point, normal and collider, with the filter's ignored body, layers and triggers honoured.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <random>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/MeshRaycast.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/GridMesh.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Bumpy ground of cells x cells squares of `size` metres around the origin.
std::shared_ptr<CollisionMesh> Bumps(int cells, float size, std::mt19937& random) {
    std::uniform_real_distribution<float> bump(-0.8f, 0.8f);
    return test::GridMesh(cells, size, [&] { return bump(random); });
}

GameObject* Box(Scene& scene, const glm::vec3& at, const glm::vec3& size, int layer = 0) {
    GameObject* box = scene.CreateObject("Box");
    box->SetLayer(layer);
    box->GetTransform().SetPosition(at);
    box->AddComponent<BoxCollider>()->SetSize(size);
    return box;
}

TEST(MeshRaycastTest, MeetsWhatTheWorldsRaycastMeets) {
    test::TestWorld world;
    Scene& scene = world.Scene();
    std::mt19937 random(3);
    ASSERT_TRUE(scene.CreateObject("Ground")->AddComponent<MeshCollider>()->SetMesh(Bumps(60, 2.0f, random)));
    GameObject* turned = scene.CreateObject("Turned");  // a mesh whose object is moved and turned
    turned->GetTransform().SetPosition(glm::vec3(10, 1.5f, -8));
    turned->GetTransform().SetRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.2f, 1, 0.1f))));
    ASSERT_TRUE(turned->AddComponent<MeshCollider>()->SetMesh(Bumps(8, 1.5f, random)));
    std::uniform_real_distribution<float> place(-50.0f, 50.0f), height(0.5f, 3.0f);
    for (int i = 0; i < 40; ++i)
        Box(scene, glm::vec3(place(random), height(random), place(random)), glm::vec3(2, 2, 2));
    Box(scene, glm::vec3(0, 1, 20), glm::vec3(4, 2, 1));  // two boxes in the same place
    Box(scene, glm::vec3(0, 1, 20), glm::vec3(4, 2, 1));
    Box(scene, glm::vec3(-20, 1, 0), glm::vec3(1, 2, 6), 3);  // on a masked layer
    GameObject* zone = Box(scene, glm::vec3(20, 1, 0), glm::vec3(1, 2, 6));
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject* car = scene.CreateObject("Car");
    car->GetTransform().SetPosition(glm::vec3(0, 1.5f, 0));
    auto* body = car->AddComponent<Rigidbody>();
    car->AddComponent<SphereCollider>()->SetRadius(1.0f);
    world.RunFrames(3);
    PhysicsWorld& physics = PhysicsScene::WorldOf(scene);
    MeshRaycast rays;
    CastFilter filter{~(1u << 3)};
    filter.ignore = body->Bullet();
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), length(1.0f, 40.0f);
    int hits = 0, boxes = 0;
    for (int i = 0; i < 4000; ++i) {
        glm::vec3 from(place(random), height(random), place(random));
        glm::vec3 way(unit(random), i % 2 ? 0.0f : unit(random) * 0.4f, unit(random));
        if (i % 5 == 0) from = body->Position() + glm::vec3(0, 0.5f, 0);  // from inside the ignored body
        if (i % 7 == 0) from = glm::vec3(unit(random), 1, 10), way = glm::vec3(0, 0, 1);  // at the doubled boxes
        const float reach = i % 11 == 0 ? 1e4f : length(random);
        const std::optional<PhysicsHit> expected = physics.Raycast(from, way, reach, filter);
        const std::optional<PhysicsHit> hit = rays.Raycast(physics, from, way, reach, filter);
        ASSERT_EQ(hit.has_value(), expected.has_value()) << i;
        if (!hit) continue;
        ++hits;
        boxes += expected->collider && expected->collider->GetGameObject().Name() == "Box";
        ASSERT_EQ(hit->object, expected->object) << i;
        ASSERT_EQ(hit->collider, expected->collider) << i;
        ASSERT_TRUE(SameBits(hit->distance, expected->distance)) << i;
        ASSERT_TRUE(SameBits(hit->point, expected->point)) << i;
        ASSERT_TRUE(SameBits(hit->normal, expected->normal)) << i;
    }
    EXPECT_GT(hits, 1000);
    EXPECT_GT(boxes, 200);
    EXPECT_FALSE(rays.Raycast(physics, glm::vec3(0, 5, 0), glm::vec3(0.0f), 10.0f, filter));  // no direction
}

}  // namespace
}  // namespace engine
