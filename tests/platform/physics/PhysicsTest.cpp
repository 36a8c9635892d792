// Bodies, colliders, triggers, layers and casts in a headless scene.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriangleCache.h"
#include "tests/platform/physics/GridMesh.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Counts the callbacks its object receives.
struct Recorder : Component {
    int collisionEnters = 0, collisionExits = 0, triggerEnters = 0, triggerExits = 0;
    Collision lastCollision;
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnters;
        lastCollision = c;
    }
    void OnCollisionExit(const Collision&) override { ++collisionExits; }
    void OnTriggerEnter(Collider&) override { ++triggerEnters; }
    void OnTriggerExit(Collider&) override { ++triggerExits; }
};

class PhysicsTest : public ::testing::Test {
protected:
    test::TestWorld world;
    Scene& scene = world.Scene();

    GameObject* Ground(float y = 0.0f, int layer = 0) {
        GameObject* g = scene.CreateObject("Ground");
        g->SetLayer(layer);
        g->GetTransform().SetPosition(glm::vec3(0, y - 0.5f, 0));
        g->AddComponent<BoxCollider>()->SetSize(glm::vec3(100, 1, 100));
        return g;
    }

    Rigidbody* Ball(const glm::vec3& at, float radius = 0.5f, int layer = 0) {
        GameObject* b = scene.CreateObject("Ball");
        b->SetLayer(layer);
        b->GetTransform().SetPosition(at);
        auto* body = b->AddComponent<Rigidbody>();
        b->AddComponent<SphereCollider>()->SetRadius(radius);
        return body;
    }
};

TEST_F(PhysicsTest, FallingBallRestsOnGroundAndReportsOneContactWithUpNormal) {
    Ground();
    Rigidbody* ball = Ball(glm::vec3(0, 3, 0));
    auto* rec = ball->GetGameObject().AddComponent<Recorder>();
    world.RunFor(3.0);
    // Resting on the box: centre one radius above the surface (Bullet keeps a small margin).
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_EQ(rec->collisionEnters, 1);
    ASSERT_FALSE(rec->lastCollision.contacts.empty());
    EXPECT_GT(rec->lastCollision.contacts[0].normal.y, 0.9f);
    EXPECT_EQ(rec->lastCollision.gameObject->Name(), "Ground");
}

TEST_F(PhysicsTest, TriggerReportsOneEnterAndOneExitToBothSides) {
    GameObject* zone = scene.CreateObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize(glm::vec3(4, 4, 1));
    box->SetTrigger(true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    Rigidbody* ball = Ball(glm::vec3(0, 0, -5));
    ball->SetUseGravity(false);
    ball->SetVelocity(glm::vec3(0, 0, 10));
    auto* ballRec = ball->GetGameObject().AddComponent<Recorder>();
    world.RunFor(1.5);
    EXPECT_GT(ball->Position().z, 5.0f);  // passed through untouched
    EXPECT_NEAR(ball->Velocity().z, 10.0f, 1e-3f);
    for (Recorder* r : {zoneRec, ballRec}) {
        EXPECT_EQ(r->triggerEnters, 1);
        EXPECT_EQ(r->triggerExits, 1);
        EXPECT_EQ(r->collisionEnters, 0);
    }
}

TEST_F(PhysicsTest, LayerMatrixAndIgnoredPairsLetBodiesFallThrough) {
    GameObject* ground = Ground(0.0f, 5);
    PhysicsWorld& physics = PhysicsScene::WorldOf(scene);
    physics.SetLayerCollision(5, 3, false);
    Rigidbody* ghost = Ball(glm::vec3(0, 2, 0), 0.5f, 3);
    Rigidbody* ignored = Ball(glm::vec3(5, 2, 0), 0.5f, 0);
    Rigidbody* normal = Ball(glm::vec3(-5, 2, 0), 0.5f, 0);
    world.RunFrames(1);
    PhysicsScene::IgnoreCollision(*ground->GetComponent<Collider>(),
                                  *ignored->GetGameObject().GetComponent<Collider>());
    world.RunFor(2.0);
    EXPECT_LT(ghost->Position().y, -5.0f);
    EXPECT_LT(ignored->Position().y, -5.0f);
    EXPECT_NEAR(normal->Position().y, 0.5f, 0.05f);
    EXPECT_FALSE(physics.LayersCollide(3, 5));
}

// A static collider hears of its own object's layer change (not of its parent's, which it does
// not inherit) and hands it to the world at the next step: a resting ball then falls through.
TEST_F(PhysicsTest, AStaticCollidersNewLayerTakesEffectButNotItsParents) {
    GameObject* holder = scene.CreateObject("Holder");
    GameObject* ground = Ground(0.0f, 0);
    ground->GetTransform().SetParent(&holder->GetTransform());
    PhysicsScene::WorldOf(scene).SetLayerCollision(5, 3, false);
    Rigidbody* ball = Ball(glm::vec3(0, 1, 0), 0.5f, 3);
    world.RunFor(1.0);
    holder->SetLayer(5);
    world.RunFor(1.0);
    EXPECT_EQ(ground->Layer(), 0);
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.05f);
    ground->SetLayer(5);
    world.RunFor(1.0);
    EXPECT_LT(ball->Position().y, -1.0f);
}

// The world finds its simulation islands among the objects that can move: every object must end
// a step with the tags Bullet's own pass over the whole world gives it, and the solver must see
// the same islands in the same order (objects of both kinds interleaved, a removal reordering
// the world's list, a kinematic body, two touching bodies and a lone one).
TEST_F(PhysicsTest, IslandsFoundAmongTheMoversAreThoseOfBulletsPassOverEveryObject) {
    Ground();
    GameObject* pillar = scene.CreateObject("Pillar");
    pillar->GetTransform().SetPosition(glm::vec3(20, 1, 0));
    pillar->AddComponent<BoxCollider>();
    Rigidbody* doomed = Ball(glm::vec3(-20, 0.5f, 0));
    Ball(glm::vec3(0, 0.5f, 0));
    Ball(glm::vec3(0, 1.5f, 0));
    GameObject* post = scene.CreateObject("Post");
    post->GetTransform().SetPosition(glm::vec3(-10, 1, 0));
    post->AddComponent<BoxCollider>();
    Ball(glm::vec3(10, 0.5f, 0));
    Ball(glm::vec3(30, 0.5f, 0))->SetKinematic(true);
    world.RunFor(0.5);
    scene.DestroyImmediate(&doomed->GetGameObject());
    world.RunFrames(3);

    btDiscreteDynamicsWorld& bullet = PhysicsScene::WorldOf(scene).Bullet();
    const btCollisionObjectArray& objects = bullet.getCollisionObjectArray();
    struct Tags {
        int island, companion;
        float hitFraction;
        bool operator==(const Tags&) const = default;
    };
    auto tags = [&] {
        std::vector<Tags> all;
        for (int i = 0; i < objects.size(); ++i)
            all.push_back({objects[i]->getIslandTag(), objects[i]->getCompanionId(), objects[i]->getHitFraction()});
        return all;
    };
    auto elements = [](btUnionFind& islands) {
        std::vector<std::pair<int, int>> all;
        for (int i = 0; i < islands.getNumElements(); ++i)
            all.emplace_back(islands.getElement(i).m_id, islands.getElement(i).m_sz);
        return all;
    };
    const std::vector<Tags> found = tags();
    const auto solved = elements(bullet.getSimulationIslandManager()->getUnionFind());

    btSimulationIslandManager reference;
    reference.updateActivationState(&bullet, bullet.getDispatcher());
    reference.storeIslandActivationState(&bullet);
    reference.getUnionFind().sortIslands();
    EXPECT_EQ(found, tags());
    EXPECT_EQ(solved, elements(reference.getUnionFind()));
    EXPECT_EQ(solved.size(), 3u);  // the dynamic balls left; the two that touch share an island
    std::set<int> islands;
    for (const auto& [id, at] : solved) islands.insert(id);
    EXPECT_EQ(islands.size(), 2u);
}

TEST_F(PhysicsTest, CastsHonourLayerMasksAndSkipTriggers) {
    Ground(0.0f, 2);
    GameObject* roof = scene.CreateObject("Roof");
    roof->SetLayer(4);
    roof->GetTransform().SetPosition(glm::vec3(0, 5, 0));
    roof->AddComponent<BoxCollider>()->SetSize(glm::vec3(10, 0.2f, 10));
    GameObject* zone = scene.CreateObject("Zone");
    zone->GetTransform().SetPosition(glm::vec3(0, 8, 0));
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->SetTrigger(true);
    world.RunFrames(1);
    PhysicsWorld& physics = PhysicsScene::WorldOf(scene);
    glm::vec3 down(0, -1, 0);
    auto any = physics.Raycast(glm::vec3(0, 10, 0), down, 100.0f);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->collider->GetGameObject().Name(), "Roof");  // the trigger is skipped
    auto groundOnly = physics.Raycast(glm::vec3(0, 10, 0), down, 100.0f, {1u << 2});
    ASSERT_TRUE(groundOnly);
    EXPECT_NEAR(groundOnly->point.y, 0.0f, 1e-3f);
    auto sphere = physics.SphereCast(glm::vec3(0, 10, 0), 0.5f, down, 100.0f, {1u << 2});
    ASSERT_TRUE(sphere);
    EXPECT_NEAR(sphere->distance, 9.5f, 0.05f);  // the sphere's bottom touches the ground
    EXPECT_FALSE(physics.Raycast(glm::vec3(0, 10, 0), down, 100.0f, {1u << 7}));
    EXPECT_FALSE(physics.Raycast(glm::vec3(0, 10, 0), glm::vec3(0.0f), 100.0f));  // no direction: no cast
}

// A floor of many small triangles, the way a track mesh arrives from a model.
std::shared_ptr<CollisionMesh> GridFloor(int cells, float cellSize) {
    return test::GridMesh(cells, cellSize, [] { return 0.0f; });
}

// Casts among the objects found once for a box give the nearest hit the whole world's cast
// gives, whichever candidate is tried first and whether the mesh's triangles are held or its
// tree is walked, and the box's search honours the cast filter.
TEST_F(PhysicsTest, RaycastsAmongTheObjectsOfABoxFindWhatWorldCastsFind) {
    Ground(-1.0f);
    GameObject* floor = scene.CreateObject("Floor");
    ASSERT_TRUE(floor->AddComponent<MeshCollider>()->SetMesh(GridFloor(10, 1.0f)));
    GameObject* step = scene.CreateObject("Step");
    step->GetTransform().SetPosition(glm::vec3(1.5f, 0.5f, 0));
    step->AddComponent<BoxCollider>()->SetSize(glm::vec3(1, 1, 4));
    GameObject* masked = scene.CreateObject("Masked");
    masked->SetLayer(3);
    masked->GetTransform().SetPosition(glm::vec3(-1.5f, 0.5f, 0));
    masked->AddComponent<BoxCollider>()->SetSize(glm::vec3(1, 1, 4));
    world.RunFrames(1);
    PhysicsWorld& physics = PhysicsScene::WorldOf(scene);
    const CastFilter filter{~(1u << 3)};
    const auto candidates = physics.Overlapping(glm::vec3(-3, -3, -1), glm::vec3(3, 3, 1), filter);
    EXPECT_EQ(candidates.size(), 3u);  // the ground, the floor and the step
    TriangleCache held;
    held.Cover(candidates, btVector3(-3, -3, -1), btVector3(3, 3, 1));
    const glm::vec3 down(0, -1, 0);
    ASSERT_TRUE(held.Holds(physics.Raycast(glm::vec3(0.2f, 2, 0), down, 4.0f, filter)->object));
    const TriangleCache* const ways[] = {nullptr, &held};  // the meshes' trees walked, their triangles held
    for (const TriangleCache* triangles : ways) {
        for (float x : {-2.5f, -1.5f, 0.2f, 1.5f, 2.5f}) {
            const glm::vec3 from(x, 2, 0);
            const auto expected = physics.Raycast(from, down, 4.0f, filter);
            ASSERT_TRUE(expected) << x;
            for (const btCollisionObject* likely : candidates) {
                const auto hit = physics.RaycastAmong(candidates, from, down, 4.0f, likely, triangles);
                ASSERT_TRUE(hit) << x;
                EXPECT_EQ(hit->object, expected->object) << x;
                EXPECT_NEAR(hit->distance, expected->distance, 1e-4f) << x;
                EXPECT_NEAR(hit->point.y, expected->point.y, 1e-4f) << x;
                EXPECT_NEAR(glm::dot(hit->normal, expected->normal), 1.0f, 1e-5f) << x;
            }
        }
        EXPECT_FALSE(physics.RaycastAmong(candidates, glm::vec3(0.2f, 2, 0), down, 1.5f, nullptr, triangles));
    }
}

// The objects the broadphase's own search finds in a box, in its order, but `ignore`.
std::vector<const btCollisionObject*> BroadphaseSearch(PhysicsWorld& physics, const glm::vec3& lo, const glm::vec3& hi,
                                                       const btCollisionObject* ignore = nullptr) {
    struct Collect : btBroadphaseAabbCallback {
        const btCollisionObject* ignore = nullptr;
        std::vector<const btCollisionObject*> found;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o != ignore) found.push_back(o);
            return true;
        }
    } collect;
    collect.ignore = ignore;
    physics.Bullet().getBroadphase()->aabbTest(bt::ToBt(lo), bt::ToBt(hi), collect);
    return collect.found;
}

// Resting boxes of a few sizes in two layers on a grid, `count` of them.
std::vector<GameObject*> RestingBoxes(Scene& scene, int count) {
    std::vector<GameObject*> boxes;
    for (int i = 0; i < count; ++i) {
        boxes.push_back(scene.CreateObject("Box"));
        boxes.back()->GetTransform().SetPosition(glm::vec3(i % 8 * 1.5f - 6, 0.5f + i / 8 % 2, i / 8 * 1.2f - 3));
        boxes.back()->AddComponent<BoxCollider>()->SetSize(glm::vec3(1.0f + 0.1f * (i % 3)));
    }
    return boxes;
}

// The objects found for a box are those the broadphase's own search finds, in its order (the
// nearest hit among them depends on it), while bodies fall among resting boxes and a box moves.
TEST_F(PhysicsTest, OverlappingFindsWhatTheBroadphaseFindsInItsOrder) {
    Ground();
    std::vector<GameObject*> boxes = RestingBoxes(scene, 40);
    for (int i = 0; i < 6; ++i) Ball(glm::vec3(i * 2.0f - 5, 4 + i, i % 3 - 1.0f), 0.4f);
    PhysicsWorld& physics = PhysicsScene::WorldOf(scene);
    int compared = 0;
    for (int frame = 0; frame < 120; ++frame) {
        if (frame == 60) boxes[9]->GetTransform().SetPosition(glm::vec3(0.3f, 2.5f, 0.1f));
        world.RunFrames(1);
        for (float x = -7; x <= 7; x += 1.75f)
            for (float z = -4; z <= 4; z += 2.0f) {
                const glm::vec3 lo(x, -0.5f, z), hi(x + 2.5f, 3.0f, z + 1.5f);
                const auto expected = BroadphaseSearch(physics, lo, hi);
                ASSERT_EQ(physics.Overlapping(lo, hi, {}), expected) << frame << " " << x << " " << z;
                compared += expected.size() > 2;
            }
    }
    EXPECT_GT(compared, 1000);  // most boxes asked about hold several objects
}

// A caster asking about a box that moves a little at a time, as a car's wheels do, is given the
// resting objects found around its last box: still those the broadphase's search finds, in its
// order, after resting boxes moved (and came to rest again), were removed or were added.
TEST_F(PhysicsTest, OverlappingNearACastersLastBoxFindsWhatTheBroadphaseFinds) {
    Ground();
    std::vector<GameObject*> boxes = RestingBoxes(scene, 48);
    const btCollisionObject* caster = Ball(glm::vec3(-8, 3, 4))->Bullet();
    PhysicsWorld& physics = PhysicsScene::WorldOf(scene);
    int compared = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // Each where the box asked about is then, after Bullet stopped reshaping its tree of
        // resting objects (it does for a while after they came to rest).
        if (frame == 110) boxes[9]->GetTransform().SetPosition(glm::vec3(-4.5f, 2, -1.8f));
        if (frame == 170) scene.DestroyImmediate(boxes[47]);
        if (frame == 190) RestingBoxes(scene, 3);  // on top of the first three
        world.RunFrames(1);
        const glm::vec3 at(std::fmod(frame * 0.15f, 14.0f) - 7, 0, 3 * std::sin(frame * 0.05f));
        const glm::vec3 lo = at - glm::vec3(1.2f, 0.5f, 1.6f), hi = at + glm::vec3(1.2f, 2.5f, 1.6f);
        const auto expected = BroadphaseSearch(physics, lo, hi, caster);
        ASSERT_EQ(physics.Overlapping(lo, hi, {kAllLayers, false, caster}), expected) << frame;
        compared += expected.size() > 2;
    }
    EXPECT_GT(compared, 150);
}

// Triangles held for a mesh are those of the mesh where it is now: a tilted mesh is hit where the
// world's cast hits it, from above and from below, and after it moved (or the casts moved beyond
// the held box) the triangles are gathered again, but not while neither happens.
TEST_F(PhysicsTest, HeldTrianglesFollowTheirMeshAndTheCasts) {
    GameObject* floor = scene.CreateObject("Slope");
    floor->GetTransform().SetPosition(glm::vec3(0.3f, 1.0f, 0.2f));
    floor->GetTransform().SetRotation(glm::angleAxis(0.4f, glm::normalize(glm::vec3(1, 0, 0.5f))));
    auto* mesh = floor->AddComponent<MeshCollider>();
    ASSERT_TRUE(mesh->SetMesh(GridFloor(40, 0.5f)));
    world.RunFrames(1);
    PhysicsWorld& physics = PhysicsScene::WorldOf(scene);
    const btCollisionObject* object = physics.Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), 10.0f)->object;
    TriangleCache held;
    auto expectSameHits = [&](const glm::vec3& at) {
        const btVector3 lo = bt::ToBt(at) - btVector3(1, 6, 1), hi = bt::ToBt(at) + btVector3(1, 6, 1);
        const auto candidates = physics.Overlapping(bt::ToGlm(lo), bt::ToGlm(hi), {});
        held.Cover(candidates, lo, hi);
        ASSERT_TRUE(held.Holds(object));
        for (const glm::vec3& offset : {glm::vec3(0), glm::vec3(0.7f, 0, -0.4f), glm::vec3(-0.9f, 0, 0.8f)})
            for (float dir : {-1.0f, 1.0f}) {
                const glm::vec3 from = at + offset - glm::vec3(0, 5.5f * dir, 0);
                const auto expected = physics.Raycast(from, glm::vec3(0, dir, 0), 11.0f);
                const auto hit = physics.RaycastAmong(candidates, from, glm::vec3(0, dir, 0), 11.0f, nullptr, &held);
                ASSERT_EQ(hit.has_value(), expected.has_value());
                if (!hit) continue;
                EXPECT_NEAR(hit->distance, expected->distance, 1e-4f);
                EXPECT_NEAR(glm::dot(hit->normal, expected->normal), 1.0f, 1e-5f);
                EXPECT_EQ(hit->collider, mesh);
            }
    };
    expectSameHits(glm::vec3(0, 1, 0));
    expectSameHits(glm::vec3(0.5f, 1, 0.5f));  // within the held box
    EXPECT_EQ(held.Gatherings(), 1);
    const glm::vec3 beyond(3.0f + TriangleCache::kPad, 1, -2);  // the casts' box beyond the held one
    expectSameHits(beyond);
    EXPECT_EQ(held.Gatherings(), 2);
    floor->GetTransform().SetPosition(glm::vec3(0.3f, 1.8f, 0.2f));
    world.RunFrames(1);
    expectSameHits(beyond);
    EXPECT_EQ(held.Gatherings(), 3);
}

TEST_F(PhysicsTest, FastBodiesNeitherTunnelThroughNorCatchOnMeshSeams) {
    GameObject* floor = scene.CreateObject("Floor");
    ASSERT_TRUE(floor->AddComponent<MeshCollider>()->SetMesh(GridFloor(40, 1.0f)));
    // A small ball shot down at 300 m/s moves 5 m per step: without swept collision it would pass.
    Rigidbody* bullet = Ball(glm::vec3(0, 20, 0), 0.1f);
    bullet->SetVelocity(glm::vec3(0, -300, 0));
    // A box sliding along the seams at 25 m/s.
    GameObject* sled = scene.CreateObject("Sled");
    sled->GetTransform().SetPosition(glm::vec3(-15, 0.26f, 0.5f));
    auto* sledBody = sled->AddComponent<Rigidbody>();
    sled->AddComponent<BoxCollider>()->SetSize(glm::vec3(1, 0.5f, 1));
    sledBody->SetAngularVelocity(glm::vec3(0.0f));
    sledBody->SetVelocity(glm::vec3(25, 0, 0));
    float maxUp = 0.0f;
    for (int i = 0; i < 40; ++i) {
        world.RunFrames(1);
        maxUp = std::max(maxUp, sledBody->Velocity().y);
    }
    EXPECT_GT(bullet->Position().y, -0.5f);
    // Catching an inner edge would kick the sled upwards or stop it dead.
    EXPECT_LT(maxUp, 1.0f);
    EXPECT_GT(sledBody->Position().x, -5.0f);
}

// Contacts with a mesh skip triangles whose plane keeps the body out of reach: bodies of every
// convex kind still come to rest on a mesh whichever way its triangles face and however the
// floor object is turned (its triangles' planes are read in its own space).
TEST_F(PhysicsTest, BodiesRestOnMeshesWhicheverWayTheirTrianglesFace) {
    struct Floor {
        bool flipped;        // triangles wound so their normals point away from the body
        glm::quat rotation;  // of the floor object; its local +y ends up as `up`
        glm::vec3 up;
    };
    const glm::quat upsideDown = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1));
    const glm::quat slope = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1));
    const std::vector<Floor> floors = {{false, glm::quat(1, 0, 0, 0), {0, 1, 0}},
                                       {true, glm::quat(1, 0, 0, 0), {0, 1, 0}},
                                       {true, upsideDown, {0, -1, 0}},
                                       {false, slope, slope * glm::vec3(0, 1, 0)}};
    auto cube = std::make_shared<CollisionMesh>();
    for (float x : {-0.25f, 0.25f})
        for (float y : {-0.25f, 0.25f})
            for (float z : {-0.25f, 0.25f}) cube->vertices.emplace_back(x, y, z);
    cube->vertices.emplace_back(0.0f, 0.1f, 0.0f);  // a point inside
    cube->indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 8, 0, 1};
    for (size_t f = 0; f < floors.size(); ++f) {
        test::TestWorld own;
        Scene& s = own.Scene();
        std::shared_ptr<CollisionMesh> grid = GridFloor(8, 1.0f);
        if (floors[f].flipped)
            for (size_t i = 0; i < grid->indices.size(); i += 3) std::swap(grid->indices[i], grid->indices[i + 1]);
        GameObject* floor = s.CreateObject("Floor");
        floor->GetTransform().SetPositionAndRotation(glm::vec3(0, 1, 0), floors[f].rotation);
        ASSERT_TRUE(floor->AddComponent<MeshCollider>()->SetMesh(grid));
        const glm::vec3 up = floors[f].up;
        std::vector<Rigidbody*> bodies;
        for (int kind = 0; kind < 3; ++kind) {
            GameObject* o = s.CreateObject("Body");
            o->GetTransform().SetPosition(glm::vec3(0, 1, 0) + up * 1.5f + glm::vec3(0, 0, kind * 2 - 2));
            bodies.push_back(o->AddComponent<Rigidbody>());
            if (kind == 0) o->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
            if (kind == 1) o->AddComponent<SphereCollider>()->SetRadius(0.25f);
            if (kind == 2) ASSERT_TRUE(o->AddComponent<MeshCollider>()->SetMesh(cube));
        }
        PhysicsScene::WorldOf(s).SetGravity(-up * 9.81f);
        own.RunFor(2.0);
        for (Rigidbody* body : bodies) {
            const float height = glm::dot(body->Position() - glm::vec3(0, 1, 0), up);
            EXPECT_NEAR(height, 0.25f, 0.06f) << "floor " << f;
        }
    }
}

TEST_F(PhysicsTest, AnOffCentreBoxBodyDoesNotTunnelThroughAThinWall) {
    // A wall of two triangles (no thickness) and a car-like body: one box under a body
    // whose centre of mass sits off the box's centre, thrown sideways at 120 m/s: 2 m a
    // step against a body 1.8 m wide.
    auto wall = std::make_shared<CollisionMesh>();
    wall->vertices = {glm::vec3(0, -10, -10), glm::vec3(0, 10, -10), glm::vec3(0, 10, 10), glm::vec3(0, -10, 10)};
    wall->indices = {0, 1, 2, 0, 2, 3};
    scene.CreateObject("Wall")->AddComponent<MeshCollider>()->SetMesh(wall);
    GameObject* car = scene.CreateObject("Car");
    car->GetTransform().SetPosition(glm::vec3(-20, 0, 0));
    auto* body = car->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    GameObject* hull = scene.CreateObject("Hull", car);
    hull->GetTransform().SetLocalPosition(glm::vec3(0, 0.3f, 0));
    hull->AddComponent<BoxCollider>()->SetSize(glm::vec3(1.8f, 0.6f, 4.2f));
    body->SetCenterOfMass(glm::vec3(0, -0.1f, 0.2f));
    body->SetVelocity(glm::vec3(120, 0, 0));
    world.RunFor(1.0);
    EXPECT_LT(body->Position().x, 0.0f);
}

TEST_F(PhysicsTest, SettingTheCentreOfMassAgainAndAgainLeavesTheObjectWhereItIs) {
    // The vehicle re-sets its centre of mass whenever rounding moves it; each call used to
    // shift the body by the old offset.
    Rigidbody* body = Ball(glm::vec3(300, 5, -200));
    body->SetUseGravity(false);
    world.RunFrames(1);
    const glm::vec3 start = body->GetTransform().Position();
    for (int i = 0; i < 20; ++i) body->SetCenterOfMass(glm::vec3(0, -0.3f + 0.001f * i, 0.2f));
    world.RunFrames(1);
    EXPECT_LT(glm::length(body->GetTransform().Position() - start), 1e-3f);
}

// The body's rotation, kept from one read to the next, is Bullet's own whenever its matrix
// changes: as the body turns, when it is placed, and when a zero of the matrix changes sign only.
TEST_F(PhysicsTest, ABodysRotationIsBulletsOwnAfterEveryChangeOfItsMatrix) {
    Rigidbody* body = Ball(glm::vec3(0, 5, 0));
    body->SetUseGravity(false);
    world.RunFrames(1);
    const auto bullets = [&] { return bt::ToGlm(body->Bullet()->getOrientation()); };
    body->SetAngularVelocity(glm::vec3(0.5f, 2.0f, -1.0f));
    for (int i = 0; i < 10; ++i) {
        world.RunFrames(1);
        EXPECT_EQ(body->Rotation(), bullets());
        EXPECT_EQ(body->Rotation(), bullets());
    }
    body->SetRotation(glm::angleAxis(0.7f, glm::vec3(0, 1, 0)));
    EXPECT_EQ(body->Rotation(), bullets());

    btTransform pose = body->Bullet()->getWorldTransform();
    pose.setBasis(btMatrix3x3::getIdentity());
    body->Bullet()->setWorldTransform(pose);
    EXPECT_FALSE(std::signbit(body->Rotation().z));
    pose.setBasis(btMatrix3x3(1, 0, 0, -0.0f, 1, 0, 0, 0, 1));
    body->Bullet()->setWorldTransform(pose);
    EXPECT_TRUE(std::signbit(body->Rotation().z));
    EXPECT_TRUE(std::signbit(bullets().z));
}

TEST_F(PhysicsTest, AStaticColliderMovedAfterItWasCreatedCollidesWhereItNowIs) {
    // Static colliders hand their pose to the physics world only when their transform (or a
    // parent's) changed: moving the parent of a ground must still move the ground.
    GameObject* holder = scene.CreateObject("Holder");
    holder->GetTransform().SetPosition(glm::vec3(0, -50, 0));
    Ground()->GetTransform().SetParent(&holder->GetTransform(), false);
    world.RunFrames(2);
    holder->GetTransform().SetPosition(glm::vec3(0, 0, 0));
    Rigidbody* ball = Ball(glm::vec3(0, 3, 0));
    world.RunFor(2.0);
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.05f);  // resting on the ground at its new height
}

// Static objects sleep in the physics world, which no longer refreshes their bounds: whatever
// moves one (its own transform, an ancestor, a new parent, being switched off and on again) must
// hand over its pose and its bounds, or casts and contacts would still find it where it was.
TEST_F(PhysicsTest, StaticCollidersMovedByCodeAreFoundWhereTheyNowAre) {
    GameObject* holder = scene.CreateObject("Holder");
    GameObject* arm = scene.CreateObject("Arm", holder);
    GameObject* pad = scene.CreateObject("Pad", arm);
    auto* box = pad->AddComponent<BoxCollider>();
    box->SetSize(glm::vec3(2, 1, 2));
    GameObject* elsewhere = scene.CreateObject("Elsewhere");
    elsewhere->GetTransform().SetPosition(glm::vec3(0, 0, 40));
    PhysicsWorld& physics = PhysicsScene::WorldOf(scene);
    auto padTopAt = [&](float x, float z) -> std::optional<float> {
        const auto hit = physics.Raycast(glm::vec3(x, 50, z), glm::vec3(0, -1, 0), 100.0f);
        if (!hit || hit->collider != box) return std::nullopt;
        return hit->point.y;
    };
    world.RunFrames(1);
    ASSERT_TRUE(padTopAt(0, 0));
    EXPECT_NEAR(*padTopAt(0, 0), 0.5f, 1e-4f);

    holder->GetTransform().SetPosition(glm::vec3(20, 3, 0));
    world.RunFrames(1);
    EXPECT_FALSE(padTopAt(0, 0));
    ASSERT_TRUE(padTopAt(20, 0));
    EXPECT_NEAR(*padTopAt(20, 0), 3.5f, 1e-4f);

    arm->GetTransform().SetParent(&elsewhere->GetTransform(), false);
    world.RunFrames(1);
    EXPECT_FALSE(padTopAt(20, 0));
    ASSERT_TRUE(padTopAt(0, 40));
    EXPECT_NEAR(*padTopAt(0, 40), 0.5f, 1e-4f);

    box->SetEnabled(false);
    elsewhere->GetTransform().SetPosition(glm::vec3(-20, 0, 40));
    world.RunFrames(1);
    box->SetEnabled(true);
    world.RunFrames(1);
    EXPECT_FALSE(padTopAt(0, 40));
    ASSERT_TRUE(padTopAt(-20, 40));

    // A trigger carried onto a body resting on the ground reports it.
    Ground();
    Rigidbody* ball = Ball(glm::vec3(8, 0.5f, -8));
    auto* seen = ball->GetGameObject().AddComponent<Recorder>();
    GameObject* zoneHolder = scene.CreateObject("ZoneHolder");
    GameObject* zone = scene.CreateObject("Zone", zoneHolder);
    zone->GetTransform().SetLocalPosition(glm::vec3(0, 0.5f, 0));
    auto* volume = zone->AddComponent<BoxCollider>();
    volume->SetSize(glm::vec3(3, 3, 3));
    volume->SetTrigger(true);
    world.RunFor(0.5);
    EXPECT_EQ(seen->triggerEnters, 0);
    zoneHolder->GetTransform().SetPosition(glm::vec3(8, 0, -8));
    world.RunFrames(2);
    EXPECT_EQ(seen->triggerEnters, 1);
}

// A body's contacts with a mesh are found among the triangles gathered near it, gathered again
// as it moves on: a box sliding far across a mesh of small triangles, and one resting on it
// while the mesh itself is moved, keep touching it all along.
TEST_F(PhysicsTest, BodiesKeepTheirContactsWithAMeshAsTheyOrItMoveFar) {
    GameObject* floor = scene.CreateObject("Floor");
    auto* mesh = floor->AddComponent<MeshCollider>();
    ASSERT_TRUE(mesh->SetMesh(GridFloor(100, 0.5f)));
    mesh->SetFriction(0.0f);
    auto box = [&](const glm::vec3& at) {
        GameObject* o = scene.CreateObject("Box");
        o->GetTransform().SetPosition(at);
        auto* body = o->AddComponent<Rigidbody>();
        auto* collider = o->AddComponent<BoxCollider>();
        collider->SetSize(glm::vec3(1, 0.5f, 1));
        collider->SetFriction(0.0f);
        return body;
    };
    Rigidbody* sled = box(glm::vec3(-22, 0.26f, 0.3f));
    Rigidbody* rider = box(glm::vec3(10, 0.26f, 10));
    auto* sledContacts = sled->GetGameObject().AddComponent<Recorder>();
    world.RunFor(0.5);
    sled->SetAngularVelocity(glm::vec3(0.0f));
    sled->SetVelocity(glm::vec3(12, 0, 3));
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        world.RunFrames(1);
        lowest = std::min(lowest, sled->Position().y);
        highest = std::max(highest, sled->Position().y);
    }
    EXPECT_GT(sled->Position().x, 15.0f);  // across most of the 50 m floor
    EXPECT_GT(lowest, 0.2f);               // never sank into it
    EXPECT_LT(highest, 0.3f);              // nor hopped off it
    EXPECT_EQ(sledContacts->collisionEnters, 1);
    EXPECT_EQ(sledContacts->collisionExits, 0);

    // The floor lifted under the resting box by less than the box is high: the box is pushed up
    // with it and rests on it at its new height.
    floor->GetTransform().SetPosition(glm::vec3(0, 0.2f, 0));
    world.RunFor(1.0);
    EXPECT_NEAR(rider->Position().y, 0.45f, 0.05f);
}

TEST_F(PhysicsTest, BadValuesAreRejectedWithALogLineAndTheOldValuesStay) {
    LogCapture log;
    Rigidbody* ball = Ball(glm::vec3(0, 3, 0));
    ASSERT_TRUE(ball->SetMass(5.0f));
    for (float bad : {0.0f, -1.0f, std::nanf("")}) EXPECT_FALSE(ball->SetMass(bad));
    EXPECT_FLOAT_EQ(ball->Mass(), 5.0f);
    EXPECT_TRUE(log.Contains("Rigidbody mass rejected"));
    auto* sphere = ball->GetGameObject().GetComponent<SphereCollider>();
    EXPECT_FALSE(sphere->SetRadius(0.0f));
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.5f);
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {glm::vec3(0), glm::vec3(1, 0, 0)};
    mesh->indices = {0, 1, 2};  // index 2 does not exist
    EXPECT_FALSE(scene.CreateObject("M")->AddComponent<MeshCollider>()->SetMesh(mesh));
    ball->SetVelocity(glm::vec3(std::nanf(""), 0, 0));
    world.RunFrames(5);
    EXPECT_TRUE(std::isfinite(ball->Position().x));
}

// The broadphase keeps a moving body's pairs a while after the other has gone, as its bounds
// reach ahead of its motion: a crate shot off the one behind it stops touching it at once, and a
// crate that passes close by another never touches it.
TEST_F(PhysicsTest, BodiesThatPartOrPassCloseByTouchOnlyWhileTheyMeet) {
    auto crate = [&](const glm::vec3& at) {
        GameObject* c = scene.CreateObject("Crate");
        c->GetTransform().SetPosition(at);
        auto* body = c->AddComponent<Rigidbody>();
        c->AddComponent<BoxCollider>()->SetSize(glm::vec3(1.0f));
        body->SetUseGravity(false);
        body->SetVelocity(glm::vec3(0, 0, 5));
        return body;
    };
    Rigidbody* behind = crate(glm::vec3(0, 0, 0));
    Rigidbody* ahead = crate(glm::vec3(0, 0, 0.99f));
    Rigidbody* passer = crate(glm::vec3(1.1f, 0, -3));
    auto* behindRec = behind->GetGameObject().AddComponent<Recorder>();
    auto* passerRec = passer->GetGameObject().AddComponent<Recorder>();
    world.RunFrames(6);
    ASSERT_EQ(behindRec->collisionEnters, 1);
    ahead->SetVelocity(glm::vec3(0, 0, 15));
    world.RunFrames(2);
    EXPECT_EQ(behindRec->collisionExits, 1);
    world.RunFor(1.0);
    EXPECT_EQ(behindRec->collisionEnters, 1);
    EXPECT_EQ(passerRec->collisionEnters, 0);
}

TEST_F(PhysicsTest, KinematicMovePushesDynamicBodies) {
    Ground();
    GameObject* paddle = scene.CreateObject("Paddle");
    paddle->GetTransform().SetPosition(glm::vec3(-3, 0.5f, 0));
    auto* paddleBody = paddle->AddComponent<Rigidbody>();
    paddleBody->SetKinematic(true);
    paddle->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f, 1, 3));
    Rigidbody* ball = Ball(glm::vec3(0, 0.5f, 0));
    for (int i = 0; i < 90; ++i) {
        paddleBody->MovePosition(glm::vec3(-3 + i * 0.1f, 0.5f, 0));
        world.RunFrames(1);
    }
    EXPECT_GT(ball->Position().x, 3.0f);  // carried ahead of the paddle, not passed through
    EXPECT_NEAR(paddle->GetTransform().Position().x, 5.9f, 0.11f);
}

// A kinematic body moves through static things with no contact to tell anyone of (neither side
// gives way), but it still sets off a static trigger; a dynamic body meets the same wall.
TEST_F(PhysicsTest, AKinematicBodyMeetsOnlyTriggersAmongStaticThings) {
    auto staticBox = [&](const char* name, float x, bool trigger) {
        GameObject* o = scene.CreateObject(name);
        o->GetTransform().SetPosition(glm::vec3(x, 2, 0));
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(glm::vec3(0.5f, 4, 4));
        box->SetTrigger(trigger);
        return o->AddComponent<Recorder>();
    };
    Recorder* wall = staticBox("Wall", 0, false);
    Recorder* zone = staticBox("Zone", 3, true);
    GameObject* paddle = scene.CreateObject("Paddle");
    paddle->GetTransform().SetPosition(glm::vec3(-3, 2, 0));
    auto* paddleBody = paddle->AddComponent<Rigidbody>();
    paddleBody->SetKinematic(true);
    paddleBody->SetUseGravity(false);
    paddle->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f, 1, 1));
    auto* paddleRec = paddle->AddComponent<Recorder>();
    for (int i = 0; i < 90; ++i) {
        paddleBody->MovePosition(glm::vec3(-3 + i * 0.1f, 2, 0));
        world.RunFrames(1);
    }
    EXPECT_EQ(wall->collisionEnters + paddleRec->collisionEnters, 0);
    EXPECT_EQ(zone->triggerEnters, 1);
    EXPECT_EQ(paddleRec->triggerEnters, 1);

    Rigidbody* ball = Ball(glm::vec3(-2, 2, 0), 0.3f);
    ball->SetUseGravity(false);
    ball->SetVelocity(glm::vec3(4, 0, 0));
    world.RunFor(1.0);
    EXPECT_EQ(wall->collisionEnters, 1);
    EXPECT_LT(ball->Position().x, 0.0f);
}

// Both sides of a contact hear of points on the surface of the one that came into the world
// last, whatever the order of the objects in memory: here the ball's body is made before the
// ground, but it comes into the world after it.
TEST_F(PhysicsTest, ContactPointsLieOnTheSurfaceOfTheObjectThatCameLast) {
    Rigidbody* ball = Ball(glm::vec3(0, 2, 0));
    ball->SetEnabled(false);
    Ground();
    ball->SetEnabled(true);
    ball->SetVelocity(glm::vec3(0, -8, 0));
    auto* rec = ball->GetGameObject().AddComponent<Recorder>();
    world.RunFor(1.0);
    ASSERT_EQ(rec->collisionEnters, 1);
    const ContactPoint& p = rec->lastCollision.contacts.at(0);
    ASSERT_GT(std::abs(p.separation), 1e-3f) << "the ball's surface and the ground's are apart";
    EXPECT_NEAR(p.point.y, p.separation, 1e-4f) << "on the ball's surface, not on the ground's top (y = 0)";
}

}  // namespace
}  // namespace engine
