// Rays against the held triangles give what a walk through every triangle of the mesh gives.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/TriangleCache.h"

namespace engine {
namespace {

struct WorldTriangle {
    btVector3 v[3];
    btVector3 lo, hi;
    int index;
};

// A mesh at a pose, and all its triangles in world space in the order its tree gives them.
struct Mesh {
    std::unique_ptr<btTriangleMesh> triangles = std::make_unique<btTriangleMesh>();
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    btCollisionObject object;
    std::vector<WorldTriangle> world;

    void Add(const btVector3& a, const btVector3& b, const btVector3& c) { triangles->addTriangle(a, b, c); }
    void Build(const btTransform& pose) {
        shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
        object.setCollisionShape(shape.get());
        object.setWorldTransform(pose);
        struct Walk : btTriangleCallback {
            const btTransform* pose = nullptr;
            std::vector<WorldTriangle>* out = nullptr;
            void processTriangle(btVector3* v, int, int index) override {
                WorldTriangle t{{(*pose)(v[0]), (*pose)(v[1]), (*pose)(v[2])}, {}, {}, index};
                t.lo = t.hi = t.v[0];
                for (const btVector3& p : t.v) {
                    t.lo.setMin(p);
                    t.hi.setMax(p);
                }
                out->push_back(t);
            }
        } walk;
        walk.pose = &pose;
        walk.out = &world;
        const btVector3 everywhere(1e6f, 1e6f, 1e6f);
        shape->processAllTriangles(&walk, -everywhere, everywhere);
    }
};

// Bullet's own ray against one triangle, hit only before `fraction`.
struct OneTriangle : btTriangleRaycastCallback {
    OneTriangle(const WorldTriangle& t, const btVector3& from, const btVector3& to, btScalar fraction)
        : btTriangleRaycastCallback(from, to) {
        m_hitFraction = fraction;
        btVector3 v[3] = {t.v[0], t.v[1], t.v[2]};
        processTriangle(v, 0, t.index);
    }
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int index) override {
        hit = {fraction, normal, index};
        found = true;
        return fraction;
    }
    TriangleCache::Hit hit;
    bool found = false;
};

// The nearest hit among the triangles whose bounds meet the ray's, walked in the tree's order (of
// hits at the same share the first stays), and how many triangles are hit at that share.
struct Walked {
    TriangleCache::Hit hit;
    bool found = false;
    int tied = 0;
};

Walked WalkAll(const Mesh& mesh, const btVector3& from, const btVector3& to, btScalar fraction) {
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    Walked w;
    w.hit.fraction = fraction;
    for (const WorldTriangle& t : mesh.world) {
        if (!TestAabbAgainstAabb2(t.lo, t.hi, lo, hi)) continue;
        // Just beyond the nearest share once there is one, to see the triangles hit at it.
        const OneTriangle one(t, from, to, w.found ? std::nextafter(w.hit.fraction, btScalar(2)) : w.hit.fraction);
        if (!one.found) continue;
        if (w.found && one.hit.fraction == w.hit.fraction) {
            ++w.tied;
            continue;
        }
        w = {one.hit, true, 1};
    }
    return w;
}

btVector3 Random(std::mt19937& random, btScalar lo, btScalar hi) {
    std::uniform_real_distribution<btScalar> along(lo, hi);
    const btScalar x = along(random), y = along(random), z = along(random);
    return {x, y, z};
}

// Ground of 2 m squares on even coordinates out to `half` metres, flat where x < 0 (edges there
// are shared by triangles of one plane), a dozen triangles given twice, small ones above with a
// corner just short of a strip's border, and a few triangles reaching far beyond the held box.
void BuildGround(Mesh& ground, std::mt19937& random, int half = 8) {
    std::uniform_int_distribution<int> quarters(-4, 4);
    auto at = [&](int x, int z) { return btVector3(x, x < 0 ? 0 : btScalar(quarters(random)) / 4, z); };
    const int side = half + 1;
    std::vector<btVector3> corners;
    for (int z = -half; z <= half; z += 2)
        for (int x = -half; x <= half; x += 2) corners.push_back(at(x, z));
    auto corner = [&](int x, int z) { return corners[(z + half) / 2 * side + (x + half) / 2]; };
    for (int z = -half; z < half; z += 2)
        for (int x = -half; x < half; x += 2) {
            ground.Add(corner(x, z), corner(x, z + 2), corner(x + 2, z));
            ground.Add(corner(x + 2, z), corner(x, z + 2), corner(x + 2, z + 2));
        }
    for (int twice = 0; twice < 12; ++twice) {
        const int x = 2 * std::uniform_int_distribution<int>(-4, 2)(random);
        const int z = 2 * std::uniform_int_distribution<int>(-4, 3)(random);
        ground.Add(corner(x, z), corner(x, z + 2), corner(x + 2, z));
    }
    for (int k = -3; k <= 3; ++k) {  // a corner just short of a strip's border
        const btVector3 corner(k - 0.001f, 1.0f + 0.1f * k, 0.5f * k - 0.001f);
        ground.Add(corner, corner + btVector3(0.8f, 0.1f, 0.2f), corner + btVector3(0.3f, -0.1f, 0.9f));
    }
    for (int far = 0; far < 8; ++far)
        ground.Add(Random(random, -40, 40), Random(random, -40, 40), Random(random, -40, 40));
    ground.Build(btTransform::getIdentity());
}

// Triangles of every size scattered about, the mesh tilted and moved.
void BuildScattered(Mesh& scattered, std::mt19937& random) {
    for (int i = 0; i < 120; ++i) {
        const btVector3 centre = Random(random, -8, 8);
        const btScalar size = i % 10 == 0 ? 0.05f : 2.0f;
        scattered.Add(centre + Random(random, -size, size), centre + Random(random, -size, size),
                      centre + Random(random, -size, size));
    }
    const btQuaternion tilt(btVector3(1, 2, 0.5f).normalized(), 0.7f);
    scattered.Build(btTransform(tilt, btVector3(0.5f, -0.3f, 0.2f)));
}

struct Ray {
    btVector3 from, to;
};

// Rays inside the box -4..4: upright ones through the ground's edges and corners and the
// strips' borders (both on whole metres), upright ones through every triangle's corners and the
// middle of an edge, short nearly upright ones as a wheel's, and long ones across many strips.
std::vector<Ray> Rays(std::initializer_list<const Mesh*> meshes, std::mt19937& random) {
    std::vector<Ray> rays;
    for (int z = -4; z <= 4; ++z)
        for (int x = -4; x <= 4; ++x) {
            rays.push_back({btVector3(x, 4, z), btVector3(x, -4, z)});
            rays.push_back({btVector3(x + 0.5f, -4, z), btVector3(x + 0.5f, 4, z)});
        }
    auto upright = [&](const btVector3& through) {
        if (std::abs(through.x()) < 4 && std::abs(through.z()) < 4)
            rays.push_back({btVector3(through.x(), 4, through.z()), btVector3(through.x(), -4, through.z())});
    };
    for (const Mesh* mesh : meshes)
        for (const WorldTriangle& t : mesh->world) {
            upright((t.v[0] + t.v[1]) * 0.5f);
            for (const btVector3& corner : t.v) upright(corner);
        }
    const btVector3 lo(-4, -4, -4), hi(4, 4, 4);
    std::uniform_real_distribution<btScalar> length(0.5f, 3.0f);
    for (int i = 0; i < 600; ++i) {
        const btVector3 from = Random(random, -3.5f, 3.5f);
        const btVector3 tilt = Random(random, -0.1f, 0.1f);
        btVector3 to = from + btVector3(tilt.x(), -1, tilt.z()) * length(random);
        to.setMax(lo);
        to.setMin(hi);
        rays.push_back({from, to});
    }
    for (int i = 0; i < 300; ++i) rays.push_back({Random(random, -4, 4), Random(random, -4, 4)});
    return rays;
}

// Casts `r` among the triangles held for `mesh` and expects the hit a walk through every
// triangle finds: the same triangle on ties, and none where the walk finds none.
struct Tally {
    int hits = 0, ties = 0;
};

void ExpectTheWalksHit(const TriangleCache& held, const Mesh& mesh, const Ray& r, btScalar before, Tally& tally) {
    SCOPED_TRACE(testing::Message() << "from " << r.from.x() << " " << r.from.y() << " " << r.from.z() << " to "
                                    << r.to.x() << " " << r.to.y() << " " << r.to.z() << " before " << before);
    TriangleCache::Hit hit;
    hit.fraction = before;
    const bool found = held.Raycast(&mesh.object, r.from, r.to, hit) == TriangleCache::Cast::Hit;
    const Walked walked = WalkAll(mesh, r.from, r.to, before);
    ASSERT_EQ(found, walked.found);
    if (!found) return;
    ++tally.hits;
    tally.ties += walked.tied > 1;
    EXPECT_EQ(hit.fraction, walked.hit.fraction);
    EXPECT_EQ(hit.triangle, walked.hit.triangle);
    // Bullet reports its own unit normal, a rounding away from the cache's.
    EXPECT_NEAR(hit.normal.dot(walked.hit.normal), 1.0f, 1e-6f);
}

TEST(TriangleCacheTest, RaysFindWhatAWalkThroughEveryTriangleFinds) {
    std::mt19937 random(7);
    Mesh ground, scattered;
    BuildGround(ground, random);
    BuildScattered(scattered, random);
    ASSERT_GT(ground.world.size(), 128u);  // more than two words of masks
    TriangleCache held;
    held.Cover({&ground.object, &scattered.object}, btVector3(-4, -4, -4), btVector3(4, 4, 4));
    Tally tally;
    int ray = 0;
    for (const Ray& r : Rays({&ground, &scattered}, random)) {
        const btScalar before = ++ray % 3 == 0 ? 0.5f : 1.0f;  // a nearer hit known already
        for (const Mesh* mesh : {&ground, &scattered}) ExpectTheWalksHit(held, *mesh, r, before, tally);
    }
    EXPECT_GT(tally.hits, 500);
    EXPECT_GT(tally.ties, 50);  // the fixture does put hits at equal shares
    EXPECT_EQ(held.Gatherings(), 1);
}

// A box driven steadily on is gathered again far less often than each time it moved kPad, one
// that jumps (a car put back on the road) at once, and all along its rays find the walk's hits.
TEST(TriangleCacheTest, ADrivenBoxIsGatheredAgainSeldomAndItsRaysFindTheWalksHits) {
    std::mt19937 random(11);
    Mesh ground;
    BuildGround(ground, random, 24);
    TriangleCache held;
    const btVector3 half(1.5f, 3, 2.5f);
    btVector3 centre(-16, 0, -8);
    Tally tally;
    auto drive = [&](int calls, const btVector3& step) {
        const int before = held.Gatherings();
        for (int call = 0; call < calls; ++call, centre += step) {
            held.Cover({&ground.object}, centre - half, centre + half);
            for (int wheel = 0; wheel < 4; ++wheel) {
                const btVector3 from =
                    centre + Random(random, -1, 1) * btVector3(half.x(), 0, half.z()) + btVector3(0, half.y(), 0);
                const btVector3 tilt = Random(random, -0.2f, 0.2f);
                ExpectTheWalksHit(held, ground, {from, from + btVector3(tilt.x(), -2 * half.y(), tilt.z())}, 1, tally);
            }
        }
        return held.Gatherings() - before;
    };
    // A gathering reaches kLeadCalls moves ahead, so a steady drive is gathered again about that
    // seldom (and once more at its start, with no move yet to go by); were the box gathered only
    // kPad around, it would be about every other call.
    const int seldom = 2 + static_cast<int>(60 / TriangleCache::kLeadCalls);
    const btVector3 step(0.4f, 0.01f, 0.2f);  // 27 m/s
    EXPECT_LE(drive(60, step), seldom);
    centre -= btVector3(0, 0, 20);
    const btVector3 turned(-0.4f, -0.01f, 0.2f);
    EXPECT_EQ(drive(1, turned), 1);
    EXPECT_LE(drive(60, turned), seldom);
    EXPECT_GT(tally.hits, 400);
}

}  // namespace
}  // namespace engine
