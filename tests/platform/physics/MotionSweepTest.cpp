// A sphere swept by MotionSweep meets what Bullet's own convexSweepTest meets, in the same order.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/MotionSweep.h"

namespace engine {
namespace {

// One result a sweep handed to its callback.
struct Report {
    const btCollisionObject* object;
    int triangle;
    btScalar fraction;
    btVector3 normal, point;
};

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(&a, &b, 3 * sizeof(btScalar)) == 0; }

// A result callback that keeps every result it is handed besides keeping the closest.
template <class Base>
struct Recording : Base {
    using Base::Base;
    std::vector<Report> reports;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        reports.push_back({r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                           r.m_hitFraction, r.m_hitNormalLocal, r.m_hitPointLocal});
        return Base::addSingleResult(r, normalInWorld);
    }
};

template <class Callback>
void ExpectSame(const Callback& bullet, const Callback& ours) {
    ASSERT_EQ(bullet.reports.size(), ours.reports.size());
    for (size_t i = 0; i < ours.reports.size(); ++i) {
        const Report& a = bullet.reports[i];
        const Report& b = ours.reports[i];
        EXPECT_EQ(a.object, b.object);
        EXPECT_EQ(a.triangle, b.triangle);
        EXPECT_EQ(std::memcmp(&a.fraction, &b.fraction, sizeof(btScalar)), 0);
        EXPECT_TRUE(SameBits(a.normal, b.normal));
        EXPECT_TRUE(SameBits(a.point, b.point));
    }
    EXPECT_EQ(bullet.m_hitCollisionObject, ours.m_hitCollisionObject);
    if (!ours.hasHit()) return;  // the rest is set by a hit only
    EXPECT_EQ(std::memcmp(&bullet.m_closestHitFraction, &ours.m_closestHitFraction, sizeof(btScalar)), 0);
    EXPECT_TRUE(SameBits(bullet.m_hitNormalWorld, ours.m_hitNormalWorld));
    EXPECT_TRUE(SameBits(bullet.m_hitPointWorld, ours.m_hitPointWorld));
}

// A small world of what a sweep meets on a track: bumpy ground, a turned and a scaled mesh of
// walls, slivers and a triangle with no area, the same triangles twice (ties), a box and a ball.
class MotionSweepTest : public ::testing::Test {
protected:
    MotionSweepTest() {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> bump(-0.3f, 0.3f);
        Mesh& ground = AddMesh(btTransform::getIdentity());
        float height[13][13];
        for (auto& row : height)
            for (float& h : row) h = bump(random);
        for (int x = 0; x < 12; ++x)
            for (int z = 0; z < 12; ++z) {
                const btVector3 a(x - 6.0f, height[x][z], z - 6.0f), b(x - 5.0f, height[x + 1][z], z - 6.0f);
                const btVector3 c(x - 6.0f, height[x][z + 1], z - 5.0f), d(x - 5.0f, height[x + 1][z + 1], z - 5.0f);
                ground.triangles->addTriangle(a, b, c);
                ground.triangles->addTriangle(b, d, c);
            }
        // The same two cells again: a sweep meets each of their triangles twice, at the same fraction.
        ground.triangles->addTriangle(btVector3(0, height[6][6], 0), btVector3(1, height[7][6], 0),
                                      btVector3(0, height[6][7], 1));
        // Slivers standing on the ground, and a triangle with no area.
        ground.triangles->addTriangle(btVector3(-2, 0, 1), btVector3(2, 0.8f, 1.001f), btVector3(2, 0.8f, 1.0f));
        ground.triangles->addTriangle(btVector3(1, -0.2f, -3), btVector3(1.0005f, 1.5f, -3), btVector3(1, 1.5f, -3));
        ground.triangles->addTriangle(btVector3(-1, 0.5f, -1), btVector3(0, 0.5f, -1), btVector3(1, 0.5f, -1));

        btTransform turned(btQuaternion(btVector3(0, 1, 0), 0.7f), btVector3(0.3f, 0, -0.2f));
        Mesh& walls = AddMesh(turned);
        for (float side : {-4.0f, 4.0f}) {
            walls.triangles->addTriangle(btVector3(side, -1, -6), btVector3(side, 2, -6), btVector3(side, -1, 6));
            walls.triangles->addTriangle(btVector3(side, 2, -6), btVector3(side, 2, 6), btVector3(side, -1, 6));
        }
        Mesh& ramp = AddMesh(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 3)));
        ramp.triangles->addTriangle(btVector3(-1, 0, 0), btVector3(1, 0, 0), btVector3(-1, 1, 1));
        ramp.triangles->addTriangle(btVector3(1, 0, 0), btVector3(1, 1, 1), btVector3(-1, 1, 1));
        ramp.scale = btVector3(1.5f, 0.5f, 2.0f);
        Mesh& copy = AddMesh(btTransform::getIdentity());
        copy.triangles->addTriangle(btVector3(0, height[6][6], 0), btVector3(1, height[7][6], 0),
                                    btVector3(0, height[6][7], 1));
        for (Mesh& mesh : meshes_) {
            mesh.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.triangles.get(), true);
            mesh.shape->setLocalScaling(mesh.scale);
            Add(mesh.object, *mesh.shape, mesh.pose);
        }
        Add(box_, boxShape_, btTransform(btQuaternion(btVector3(1, 0, 1).normalized(), 0.4f), btVector3(2, 0.5f, 2)));
        Add(ball_, ballShape_, btTransform(btQuaternion::getIdentity(), btVector3(-2, 0.8f, -2)));
        world_.updateAabbs();
    }

    struct Mesh {
        std::unique_ptr<btTriangleMesh> triangles = std::make_unique<btTriangleMesh>();
        std::unique_ptr<btBvhTriangleMeshShape> shape;
        btTransform pose;
        btVector3 scale{1, 1, 1};
        btCollisionObject object;
    };

    Mesh& AddMesh(const btTransform& pose) {
        meshes_.emplace_back();
        meshes_.back().pose = pose;
        return meshes_.back();
    }

    void Add(btCollisionObject& object, btCollisionShape& shape, const btTransform& pose) {
        object.setCollisionShape(&shape);
        object.setWorldTransform(pose);
        world_.addCollisionObject(&object);
    }

    // Sweeps `sphere` from `from` to `to` through Bullet and through MotionSweep, each with a result
    // callback from `make`, and expects the same; returns whether it hit.
    template <class Callback, class Make>
    bool SweepOnce(Make make, const btSphereShape& sphere, const btTransform& from, const btTransform& to,
                   btScalar allowed = 0) {
        Callback bullet = make(from.getOrigin(), to.getOrigin()), ours = make(from.getOrigin(), to.getOrigin());
        world_.convexSweepTest(&sphere, from, to, bullet, allowed);
        sweep_.Sweep(*world_.getBroadphase(), sphere, from, to, ours, allowed);
        ExpectSame(bullet, ours);
        return ours.hasHit();
    }

    // Sweeps many spheres, near the ground and through it, slow and fast, anywhere on it; returns
    // how many hit.
    template <class Callback, class Make>
    int SweepScattered(Make make) {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> across(-5.5f, 5.5f), up(-0.2f, 2.0f), unit(-1.0f, 1.0f);
        const float lengths[] = {0.0f, 1e-4f, 0.01f, 0.2f, 1.0f, 4.0f, 15.0f};
        const float radii[] = {0.05f, 0.2f, 0.5f};
        int hits = 0;
        for (int i = 0; i < 600 && !HasFailure(); ++i) {
            const btVector3 start(across(random), up(random), across(random));
            btVector3 direction(unit(random), unit(random), unit(random));
            if (direction.fuzzyZero()) direction = btVector3(0, -1, 0);
            const btVector3 end = start + direction.normalized() * lengths[i % 7];
            const btQuaternion turn(btVector3(unit(random), unit(random), unit(random)).normalized(), 3 * unit(random));
            const btTransform from(turn, start);
            const btTransform to(i % 3 ? turn : btQuaternion::getIdentity(), end);
            hits += SweepOnce<Callback>(make, btSphereShape(radii[i % 3]), from, to, i % 4 ? 0.0f : 0.04f);
        }
        return hits;
    }

    // Sweeps a body's sphere step by step along a wavy way across the ground and back, low
    // enough to meet its bumps now and then, as a fast car is swept; returns how many hit.
    int SweepAlongAWay(int steps) {
        using Closest = Recording<btCollisionWorld::ClosestConvexResultCallback>;
        auto make = [](const btVector3& a, const btVector3& b) { return Closest(a, b); };
        const btSphereShape sphere(0.2f);
        int hits = 0;
        btVector3 at(-5.5f, 0.45f, -5.0f);
        for (int i = 0; i < steps && !HasFailure(); ++i) {
            const float t = 0.05f * i;
            const btVector3 next(-5.5f + 5.5f * (1 - std::cos(t)), 0.45f + 0.1f * std::sin(7 * t), -5.0f + 0.5f * t);
            const btTransform from(btQuaternion(btVector3(0, 1, 0), t), at);
            hits += SweepOnce<Closest>(make, sphere, from, btTransform(from.getRotation(), next));
            at = next;
        }
        return hits;
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
    std::deque<Mesh> meshes_;  // the world holds their objects: they must not move
    btBoxShape boxShape_{btVector3(0.5f, 0.4f, 0.6f)};
    btSphereShape ballShape_{0.6f};
    btCollisionObject box_, ball_;
    MotionSweep sweep_;
};

TEST_F(MotionSweepTest, MeetsWhatBulletsSweepMeetsInItsOrder) {
    using Closest = Recording<btCollisionWorld::ClosestConvexResultCallback>;
    const int hits = SweepScattered<Closest>([](const btVector3& a, const btVector3& b) { return Closest(a, b); });
    EXPECT_GT(hits, 150);
    EXPECT_LT(hits, 550);
}

TEST_F(MotionSweepTest, KeepsTheFiltersAndTheRulesOfABodysOwnMotion) {
    // The ball moves as a body would: the sweep passes over the ball itself, the box it does not
    // respond to, and the copied triangles its filter leaves out.
    ball_.setCollisionFlags(0);
    box_.setCollisionFlags(box_.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    meshes_.back().object.getBroadphaseHandle()->m_collisionFilterGroup = 4;
    using Other = Recording<MotionSweep::ClosestOther>;
    const int hits = SweepScattered<Other>([&](const btVector3& a, const btVector3& b) {
        Other other(&ball_, a, b, &dispatcher_);
        other.allowedPenetration = 0.04f;
        other.m_collisionFilterMask = ~4;
        return other;
    });
    EXPECT_GT(hits, 100);
}

TEST_F(MotionSweepTest, KeepsTheTrianglesAroundABodysWayForTheSweepsThatFollow) {
    const int hits = SweepAlongAWay(200);
    EXPECT_GT(hits, 10);
    EXPECT_LT(hits, 150);
    EXPECT_LT(sweep_.Gatherings(), 200 / 4);
}

TEST_F(MotionSweepTest, GathersAgainWhenAMeshChangesItsShapeOrItsScale) {
    SweepAlongAWay(60);
    const int kept = sweep_.Gatherings();
    // The ground, raised under the way: the same shape at another scale, then the ramp's shape.
    Mesh& ground = meshes_.front();
    ground.shape->setLocalScaling(btVector3(1, 2.5f, 1));
    world_.updateSingleAabb(&ground.object);
    EXPECT_GT(SweepAlongAWay(60), 0);
    EXPECT_GT(sweep_.Gatherings(), kept);
    ground.object.setCollisionShape(meshes_[2].shape.get());
    world_.updateSingleAabb(&ground.object);
    SweepAlongAWay(60);
}

}  // namespace
}  // namespace engine
