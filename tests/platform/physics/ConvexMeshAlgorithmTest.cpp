// Contacts of convex shapes with a triangle mesh: the pruned, gathered walk against Bullet's own
// convex-concave algorithm, point for point.
#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <LinearMath/btAabbUtil2.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/ConvexMeshAlgorithm.h"

namespace engine {
namespace {

// Rolling ground with a kerb and a ramp.
btScalar Height(btScalar x, btScalar z) {
    btScalar h = 0.15f * std::sin(x * 0.7f) * std::cos(z * 0.5f);
    if (x > 4) h += 0.12f;
    if (z > 6) h += (z - 6) * 0.35f;
    return h;
}

// The ground and a wall, whose triangles meet a body at every angle, laid out `origin` away from
// the mesh's own origin.
std::unique_ptr<btTriangleMesh> Ground(const btVector3& origin) {
    auto mesh = std::make_unique<btTriangleMesh>();
    constexpr int kCells = 16;
    for (int i = 0; i < kCells; ++i) {
        for (int j = 0; j < kCells; ++j) {
            const btScalar x0 = i - kCells / 2, z0 = j - kCells / 2, x1 = x0 + 1, z1 = z0 + 1;
            const btVector3 a = origin + btVector3(x0, Height(x0, z0), z0),
                            b = origin + btVector3(x1, Height(x1, z0), z0),
                            c = origin + btVector3(x1, Height(x1, z1), z1),
                            d = origin + btVector3(x0, Height(x0, z1), z1);
            mesh->addTriangle(a, b, c);
            mesh->addTriangle(a, c, d);
        }
    }
    const btVector3 w0 = origin + btVector3(-3, -1, -2), w1 = origin + btVector3(-3, -1, 3),
                    w2 = origin + btVector3(-3, 1.5f, 3), w3 = origin + btVector3(-3, 1.5f, -2);
    mesh->addTriangle(w0, w1, w2);
    mesh->addTriangle(w0, w2, w3);
    // A sliver along the ground, with no normal at all.
    const btScalar y = Height(1.5f, 1);
    mesh->addTriangle(origin + btVector3(1, y, 1), origin + btVector3(2, y, 1), origin + btVector3(1.5f, y, 1));
    return mesh;
}

// A car-like hull: a box with its lower edges cut off.
std::unique_ptr<btCollisionShape> CarHull() {
    auto hull = std::make_unique<btConvexHullShape>();
    for (btScalar x : {-0.9f, 0.9f})
        for (btScalar z : {-2.0f, 2.0f}) {
            hull->addPoint(btVector3(x, 0.5f, z), false);
            hull->addPoint(btVector3(x * 0.8f, -0.3f, z * 0.9f), false);
            hull->addPoint(btVector3(x, -0.15f, z), false);
        }
    hull->recalcLocalAabb();
    return hull;
}

// A world holding the ground and one convex body, with Bullet's algorithm or ours for the pair.
class World {
public:
    World(const btVector3& origin, std::unique_ptr<btCollisionShape> convex, bool ours)
        : configuration_(Setup()), triangles_(Ground(origin)), convexShape_(std::move(convex)) {
        if (ours) {
            const int type = convexShape_->getShapeType();
            dispatcher_.registerCollisionCreateFunc(type, TRIANGLE_MESH_SHAPE_PROXYTYPE, &convexThenMesh_);
            dispatcher_.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, type, &meshThenConvex_);
        }
        meshShape_ = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
        ground_.setCollisionShape(meshShape_.get());
        body_.setCollisionShape(convexShape_.get());
        world_.addCollisionObject(&ground_);
        world_.addCollisionObject(&body_);
    }

    void Rescale(const btVector3& scaling) { convexShape_->setLocalScaling(scaling); }
    void Step(const btTransform& pose) {
        body_.setWorldTransform(pose);
        world_.performDiscreteCollisionDetection();
    }
    const btPersistentManifold* Manifold() {
        return dispatcher_.getNumManifolds() > 0 ? dispatcher_.getManifoldByIndexInternal(0) : nullptr;
    }

private:
    static btDefaultCollisionConstructionInfo Setup() {
        btDefaultCollisionConstructionInfo setup;
        setup.m_customCollisionAlgorithmMaxElementSize = static_cast<int>(sizeof(ConvexMeshAlgorithm));
        return setup;
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
    ConvexMeshAlgorithm::CreateFunc convexThenMesh_{false};
    ConvexMeshAlgorithm::CreateFunc meshThenConvex_{true};
    std::unique_ptr<btTriangleMesh> triangles_;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape_;
    std::unique_ptr<btCollisionShape> convexShape_;
    btCollisionObject ground_, body_;
};

// Every field a contact carries, compared bit for bit; returns how many contacts there were.
int ExpectSameManifold(const btPersistentManifold* expected, const btPersistentManifold* actual,
                       const std::string& where) {
    if (!expected || !actual) {
        EXPECT_EQ(expected == nullptr, actual == nullptr) << where;
        return 0;
    }
    EXPECT_EQ(expected->getNumContacts(), actual->getNumContacts()) << where;
    if (expected->getNumContacts() != actual->getNumContacts()) return 0;
    for (int i = 0; i < expected->getNumContacts(); ++i) {
        const btManifoldPoint& e = expected->getContactPoint(i);
        const btManifoldPoint& a = actual->getContactPoint(i);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(e.m_localPointA[k], a.m_localPointA[k]) << where << " point " << i;
            EXPECT_EQ(e.m_localPointB[k], a.m_localPointB[k]) << where << " point " << i;
            EXPECT_EQ(e.m_positionWorldOnB[k], a.m_positionWorldOnB[k]) << where << " point " << i;
            EXPECT_EQ(e.m_normalWorldOnB[k], a.m_normalWorldOnB[k]) << where << " point " << i;
        }
        EXPECT_EQ(e.m_distance1, a.m_distance1) << where << " point " << i;
        EXPECT_EQ(e.m_lifeTime, a.m_lifeTime) << where << " point " << i;
        EXPECT_EQ(e.m_partId1, a.m_partId1) << where << " point " << i;
        EXPECT_EQ(e.m_index1, a.m_index1) << where << " point " << i;
    }
    return expected->getNumContacts();
}

// A drive over the ground: the body's lowest point skims the surface within a few centimetres
// while it yaws, pitches and rolls, slides against the wall, hops clear of the ground but not of
// the mesh's bounds, and twice leaves those bounds and comes back (a new pair, whose first step
// walks the tree itself). Halfway it grows (the same pair, its shape's box measured anew).
btTransform Pose(int step, const btVector3& origin) {
    const btScalar t = step * 0.02f;
    btVector3 at(std::sin(t * 0.9f) * 5.5f, 0, std::cos(t * 0.6f) * 6.5f);
    if (step % 700 > 690) at += btVector3(0, 40, 0);
    if (step % 300 > 270) at += btVector3(0, 0.9f, 0);
    at.setY(at.y() + Height(at.x(), at.z()) + 0.42f + 0.06f * std::sin(t * 7.3f));
    btQuaternion turn;
    turn.setEulerZYX(0.12f * std::sin(t * 2.1f), t * 1.3f, 0.1f * std::cos(t * 1.7f));
    return btTransform(turn, origin + at);
}

struct Case {
    const char* name;
    std::function<std::unique_ptr<btCollisionShape>()> shape;
    btVector3 origin;
};

TEST(ConvexMeshAlgorithmTest, GivesTheContactsOfBulletsOwnAlgorithmPointForPoint) {
    const Case cases[] = {
        {"car hull", CarHull, btVector3(0, 0, 0)},
        {"car hull far out", CarHull, btVector3(1800, 60, -1500)},
        {"box", [] { return std::make_unique<btBoxShape>(btVector3(0.8f, 0.4f, 1.9f)); }, btVector3(0, 0, 0)},
        {"sphere", [] { return std::make_unique<btSphereShape>(0.45f); }, btVector3(-300, 0, 200)},
    };
    for (const Case& c : cases) {
        World bullet(c.origin, c.shape(), false), ours(c.origin, c.shape(), true);
        int stepsWithContacts = 0;
        for (int step = 0; step < 1500; ++step) {
            if (step == 750) {
                const btVector3 grown(1.2f, 1.1f, 1.15f);
                bullet.Rescale(grown);
                ours.Rescale(grown);
            }
            const btTransform pose = Pose(step, c.origin);
            bullet.Step(pose);
            ours.Step(pose);
            const std::string where = std::string(c.name) + " step " + std::to_string(step);
            if (ExpectSameManifold(bullet.Manifold(), ours.Manifold(), where) > 0) ++stepsWithContacts;
            if (::testing::Test::HasFailure()) return;
        }
        // The drive must touch the ground often for the comparison to mean anything.
        EXPECT_GT(stepsWithContacts, 300) << c.name;
    }
}

// Every pairing of bounds with the box along each axis (apart, a hair apart, touching, across,
// inside, reversed, a NaN corner), against the test the callback's own first check makes. The
// fourth lane of each vector carries junk that must not count.
TEST(ConvexMeshAlgorithmTest, BoundsTestAnswersAsBulletsBoxTest) {
    btVector3 boxLo(-1, 0, 2), boxHi(1, 0.5f, 2.25f);
    boxLo.setW(std::numeric_limits<btScalar>::quiet_NaN());
    boxHi.setW(-1e30f);
    const ConvexMeshAlgorithm::BoundsTest box(boxLo, boxHi);
    auto values = [&](int axis) {
        const btScalar lo = boxLo[axis], hi = boxHi[axis];
        return std::vector<btScalar>{
            lo - 2, std::nextafter(lo, -10.0f), lo,     (lo + hi) / 2,
            hi,     std::nextafter(hi, 10.0f),  hi + 2, std::numeric_limits<btScalar>::quiet_NaN()};
    };
    const std::vector<btScalar> xs = values(0), ys = values(1), zs = values(2);
    int meeting = 0, apart = 0;
    for (btScalar x0 : xs)
        for (btScalar x1 : xs)
            for (btScalar y0 : ys)
                for (btScalar y1 : ys)
                    for (btScalar z0 : zs)
                        for (btScalar z1 : zs) {
                            btVector3 lo(x0, y0, z0), hi(x1, y1, z1);
                            lo.setW(1e30f);
                            hi.setW(std::numeric_limits<btScalar>::quiet_NaN());
                            const bool expected = TestAabbAgainstAabb2(lo, hi, boxLo, boxHi);
                            ASSERT_EQ(expected, box.Meets(lo, hi)) << lo.x() << " " << lo.y() << " " << lo.z() << " .. "
                                                                   << hi.x() << " " << hi.y() << " " << hi.z();
                            ++(expected ? meeting : apart);
                        }
    EXPECT_GT(meeting, 1000);
    EXPECT_GT(apart, 1000);
}

}  // namespace
}  // namespace engine
