// Our walk of a mesh's tree against a ray ends with the very hit Bullet's own walk gives: the
// same share of the ray, normal and triangle, ties included; against a box it gives the very
// triangles Bullet's own walk gives, in the same order.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/MeshRayWalk.h"

namespace engine {
namespace {

// The last hit a ray test reported, as a caller of performRaycast keeps it.
struct LastHit : btTriangleRaycastCallback {
    LastHit(const btVector3& from, const btVector3& to, btScalar before, unsigned flags)
        : btTriangleRaycastCallback(from, to, flags) {
        m_hitFraction = before;
    }
    void processTriangle(btVector3* triangle, int part, int index) override {
        ++offered;
        btTriangleRaycastCallback::processTriangle(triangle, part, index);
    }
    btScalar reportHit(const btVector3& hitNormal, btScalar fraction, int, int index) override {
        normal = hitNormal;
        triangle = index;
        ++reports;
        return fraction;
    }
    btVector3 normal{0, 0, 0};
    int triangle = -1;
    int reports = 0;  // every nearer hit is reported as the walk comes to it
    int offered = 0;  // the leaves the walk came to
};

bool SameBits(btScalar a, btScalar b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Bumpy ground of 48 x 48 cells of 3 m, walls, slivers, steep faces and a triangle given twice
// (two hits at the same share: the first in the tree's order must win).
std::unique_ptr<btTriangleMesh> Fixture(std::mt19937& random) {
    auto mesh = std::make_unique<btTriangleMesh>();
    std::uniform_real_distribution<float> bump(-1.5f, 1.5f);
    constexpr int kCells = 48;
    std::vector<float> height((kCells + 1) * (kCells + 1));
    for (float& h : height) h = bump(random);
    auto at = [&](int x, int z) { return btVector3(x * 3.0f - 72.0f, height[z * (kCells + 1) + x], z * 3.0f - 72.0f); };
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            mesh->addTriangle(at(x, z), at(x, z + 1), at(x + 1, z));
            mesh->addTriangle(at(x + 1, z), at(x, z + 1), at(x + 1, z + 1));
        }
    std::uniform_real_distribution<float> place(-70.0f, 70.0f), size(0.5f, 12.0f);
    for (int i = 0; i < 60; ++i) {
        const btVector3 base(place(random), bump(random), place(random));
        const btVector3 run(size(random), 0, size(random) * 0.3f), up(0, size(random) * 0.5f, 0);
        mesh->addTriangle(base, base + run, base + up);                                            // a wall
        mesh->addTriangle(base, base + run, base + run * 1.001f + up * 0.001f);                    // a sliver
        mesh->addTriangle(base + up, base + run + up * 0.5f, base + btVector3(0.3f, 2.0f, 4.0f));  // steep
    }
    const btVector3 a(1, 0.8f, 1), b(9, 1.2f, 2), c(3, 1.0f, 9);
    mesh->addTriangle(a, b, c);
    mesh->addTriangle(a, b, c);
    return mesh;
}

TEST(MeshRayWalkTest, GivesTheHitOfBulletsWalkForRaysOfEveryKind) {
    std::mt19937 random(7);
    const std::unique_ptr<btTriangleMesh> triangles = Fixture(random);
    btBvhTriangleMeshShape shape(triangles.get(), true);
    const std::unique_ptr<MeshRayWalk> walk = MeshRayWalk::Of(shape);
    ASSERT_TRUE(walk);
    EXPECT_TRUE(walk->Fits(shape));
    std::uniform_real_distribution<float> place(-90.0f, 90.0f), height(-3.0f, 6.0f), unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> length(0.5f, 60.0f), share(0.2f, 1.0f);
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        btVector3 from(place(random), height(random), place(random));
        btVector3 way(unit(random), unit(random) * 0.3f, unit(random));
        switch (i % 6) {
            case 0:
                way.setY(0);
                break;  // level, as a driver looks
            case 1:
                way = btVector3(0, -1, 0);
                break;  // straight down
            case 2:
                from.setX(std::round(from.x() / 3.0f) * 3.0f);
                break;  // along a line of the ground
            case 3:
                way = btVector3(1, 0, 0);
                break;  // along x
            case 4:
                from = btVector3(3, 1.0f, 3);
                way = btVector3(0, -1, 0);
                break;  // the doubled triangle
            default:
                way *= 10.0f;
                break;  // long, from outside too
        }
        if (way.fuzzyZero()) continue;
        const btVector3 to = from + way.normalized() * length(random) * (i % 6 == 5 ? 5.0f : 1.0f);
        const btScalar before = i % 3 == 0 ? share(random) : btScalar(1);
        const unsigned flags = i % 7 == 0 ? unsigned(btTriangleRaycastCallback::kF_FilterBackfaces) : 0u;
        LastHit bullets(from, to, before, flags), ours(from, to, before, flags);
        shape.performRaycast(&bullets, from, to);
        walk->Raycast(from, to, ours);
        ASSERT_TRUE(SameBits(ours.m_hitFraction, bullets.m_hitFraction)) << i;
        ASSERT_EQ(ours.triangle, bullets.triangle) << i;
        ASSERT_EQ(ours.reports, bullets.reports) << i;
        ASSERT_EQ(ours.offered, bullets.offered) << i;
        for (int axis = 0; axis < 3; ++axis) ASSERT_TRUE(SameBits(ours.normal[axis], bullets.normal[axis])) << i;
        hits += bullets.triangle >= 0;
    }
    EXPECT_GT(hits, 5000);
}

// A scaled mesh with 16-bit indices: the walk reads each leaf's triangle as Bullet does.
TEST(MeshRayWalkTest, ReadsScaledTrianglesOfShortIndicesAsBulletDoes) {
    btTriangleMesh triangles(false, false);
    for (int i = 0; i < 40; ++i) {
        const btVector3 at(float(i % 8), 0.1f * float(i % 3), float(i / 8));
        triangles.addTriangle(at, at + btVector3(1, 0.2f, 0), at + btVector3(0, -0.1f, 1));
    }
    triangles.setScaling(btVector3(2.0f, 0.5f, 1.5f));
    btBvhTriangleMeshShape shape(&triangles, true);
    const std::unique_ptr<MeshRayWalk> walk = MeshRayWalk::Of(shape);
    ASSERT_TRUE(walk);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const btVector3 from(0.04f * float(i), 3.0f, 0.03f * float(i)), to = from + btVector3(0.5f, -6.0f, 0.2f);
        LastHit bullets(from, to, 1, 0), ours(from, to, 1, 0);
        shape.performRaycast(&bullets, from, to);
        walk->Raycast(from, to, ours);
        ASSERT_TRUE(SameBits(ours.m_hitFraction, bullets.m_hitFraction)) << i;
        ASSERT_EQ(ours.triangle, bullets.triangle) << i;
        hits += bullets.triangle >= 0;
    }
    EXPECT_GT(hits, 100);
}

// Every triangle a walk against a box came to, as it was handed over.
struct Offered : btTriangleCallback {
    struct Leaf {
        btVector3 v[3];
        int part, index;
    };
    void processTriangle(btVector3* triangle, int part, int index) override {
        leaves.push_back({{triangle[0], triangle[1], triangle[2]}, part, index});
    }
    std::vector<Leaf> leaves;
};

void ExpectSameLeaves(const Offered& ours, const Offered& bullets) {
    ASSERT_EQ(ours.leaves.size(), bullets.leaves.size());
    for (size_t i = 0; i < ours.leaves.size(); ++i) {
        const Offered::Leaf &a = ours.leaves[i], &b = bullets.leaves[i];
        ASSERT_EQ(a.part, b.part) << i;
        ASSERT_EQ(a.index, b.index) << i;
        for (int corner = 0; corner < 3; ++corner)
            for (int axis = 0; axis < 3; ++axis) ASSERT_TRUE(SameBits(a.v[corner][axis], b.v[corner][axis])) << i;
    }
}

// Boxes of every size, inside the mesh, across its border, beyond it and flat, on the bumpy
// fixture and on a scaled mesh of 16-bit indices.
TEST(MeshRayWalkTest, GivesTheTrianglesOfBulletsWalkForBoxesOfEverySize) {
    std::mt19937 random(5);
    const std::unique_ptr<btTriangleMesh> bumpy = Fixture(random);
    btTriangleMesh scaled(false, false);
    for (int i = 0; i < 40; ++i) {
        const btVector3 at(float(i % 8), 0.1f * float(i % 3), float(i / 8));
        scaled.addTriangle(at, at + btVector3(1, 0.2f, 0), at + btVector3(0, -0.1f, 1));
    }
    scaled.setScaling(btVector3(2.0f, 0.5f, 1.5f));
    std::uniform_real_distribution<float> place(-90.0f, 90.0f), size(0.0f, 1.0f);
    size_t offered = 0;
    for (btTriangleMesh* triangles : {bumpy.get(), &scaled}) {
        btBvhTriangleMeshShape shape(triangles, true);
        const std::unique_ptr<MeshRayWalk> walk = MeshRayWalk::Of(shape);
        ASSERT_TRUE(walk);
        Offered all;
        const btVector3 everywhere(1e6f, 1e6f, 1e6f);
        shape.processAllTriangles(&all, -everywhere, everywhere);
        for (int i = 0; i < 2000; ++i) {
            const float reach = i % 10 == 0 ? 0.0f : (i % 4 == 0 ? 60.0f : 6.0f) * size(random);
            const btVector3 extent(reach, reach * 0.5f, reach * 1.5f);
            btVector3 lo(place(random), place(random) * 0.05f, place(random));
            if (i % 2 == 1) {  // ending a hair short of a triangle's low corner, or on it
                const Offered::Leaf& t = all.leaves[random() % all.leaves.size()];
                btVector3 corner = t.v[0];
                corner.setMin(t.v[1]);
                corner.setMin(t.v[2]);
                lo = corner - extent - btVector3(1, 1, 1) * (i % 4 == 1 ? 1e-3f : 0.0f);
            }
            const btVector3 hi = lo + extent;
            Offered ours, bullets;
            shape.processAllTriangles(&bullets, lo, hi);
            walk->ForEachInBox(lo, hi, ours);
            ExpectSameLeaves(ours, bullets);
            offered += bullets.leaves.size();
        }
    }
    EXPECT_GT(offered, 20000u);
}

// A walk fits only the shape it was made from, not one made in its place out of other triangles.
TEST(MeshRayWalkTest, FitsOnlyTheShapeItWasMadeFrom) {
    std::mt19937 random(7);
    const std::unique_ptr<btTriangleMesh> triangles = Fixture(random);
    alignas(btBvhTriangleMeshShape) unsigned char place[sizeof(btBvhTriangleMeshShape)];
    auto* shape = new (place) btBvhTriangleMeshShape(triangles.get(), true);
    const std::unique_ptr<MeshRayWalk> walk = MeshRayWalk::Of(*shape);
    ASSERT_TRUE(walk);
    EXPECT_TRUE(walk->Fits(*shape));
    shape->~btBvhTriangleMeshShape();
    triangles->addTriangle(btVector3(0, 9, 0), btVector3(1, 9, 0), btVector3(0, 9, 1));
    shape = new (place) btBvhTriangleMeshShape(triangles.get(), true);
    EXPECT_FALSE(walk->Fits(*shape));
    shape->~btBvhTriangleMeshShape();
}

}  // namespace
}  // namespace engine
