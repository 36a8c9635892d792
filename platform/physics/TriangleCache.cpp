#include "platform/physics/TriangleCache.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btAabbUtil2.h>

namespace engine {
namespace {

bool IsMesh(const btCollisionObject* o) {
    return o->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

bool Inside(const btVector3& lo, const btVector3& hi, const btVector3& outerLo, const btVector3& outerHi) {
    return lo.x() >= outerLo.x() && lo.y() >= outerLo.y() && lo.z() >= outerLo.z() && hi.x() <= outerHi.x() &&
           hi.y() <= outerHi.y() && hi.z() <= outerHi.z();
}

// The mesh's triangles inside a world box, moved into world space.
template <class Add>
struct Collect : btTriangleCallback {
    Collect(const btTransform& pose, const btVector3& lo, const btVector3& hi, Add add)
        : pose(pose), lo(lo), hi(hi), add(add) {}
    void processTriangle(btVector3* triangle, int, int index) override {
        btVector3 world[3] = {pose(triangle[0]), pose(triangle[1]), pose(triangle[2])};
        if (TestTriangleAgainstAabb2(world, lo, hi)) add(world, index);
    }
    const btTransform& pose;
    btVector3 lo, hi;
    Add add;
};

}  // namespace

void TriangleCache::Cover(const std::vector<const btCollisionObject*>& objects, const btVector3& lo,
                          const btVector3& hi) {
    if (!Current(objects, lo, hi)) Gather(objects, lo, hi);
}

bool TriangleCache::Holds(const btCollisionObject* object) const { return Find(object) != nullptr; }

const TriangleCache::Mesh* TriangleCache::Find(const btCollisionObject* object) const {
    for (const Mesh& m : meshes_)
        if (m.object == object) return &m;
    return nullptr;
}

bool TriangleCache::Current(const std::vector<const btCollisionObject*>& objects, const btVector3& lo,
                            const btVector3& hi) const {
    if (!Inside(lo, hi, lo_, hi_)) return false;
    for (const btCollisionObject* o : objects) {
        if (!IsMesh(o)) continue;
        const Mesh* m = Find(o);
        if (!m || m->shape != o->getCollisionShape() || !(m->pose == o->getWorldTransform())) return false;
    }
    return true;
}

void TriangleCache::Gather(const std::vector<const btCollisionObject*>& objects, const btVector3& lo,
                           const btVector3& hi) {
    ++gatherings_;
    const btVector3 pad(kPad, kPad, kPad);
    lo_ = lo - pad;
    hi_ = hi + pad;
    meshes_.clear();
    triangles_.clear();
    bounds_.clear();
    for (const btCollisionObject* o : objects) {
        if (!IsMesh(o)) continue;
        Mesh m{o, o->getCollisionShape(), o->getWorldTransform(), triangles_.size(), 0};
        btVector3 localLo, localHi;  // the world box in the mesh's own space
        btTransformAabb(lo_, hi_, 0, m.pose.inverse(), localLo, localHi);
        auto add = [&](const btVector3* v, int index) {
            triangles_.push_back({{v[0], v[1], v[2]}, index});
            bounds_.emplace_back(v);
        };
        Collect<decltype(add)> collect(m.pose, lo_, hi_, add);
        static_cast<const btConcaveShape*>(m.shape)->processAllTriangles(&collect, localLo, localHi);
        m.count = triangles_.size() - m.first;
        meshes_.push_back(m);
    }
}

TriangleCache::Bounds::Bounds(const btVector3* v) {
    for (int axis = 0; axis < 3; ++axis) {
        lo[axis] = std::min({v[0][axis], v[1][axis], v[2][axis]});
        hi[axis] = std::max({v[0][axis], v[1][axis], v[2][axis]});
    }
}

// As TestAabbAgainstAabb2, every side at once (one branch instead of six hard to foresee).
bool TriangleCache::Bounds::Meet(const btVector3& boxLo, const btVector3& boxHi) const {
    const bool apart = (lo[0] > boxHi.x()) | (hi[0] < boxLo.x()) | (lo[1] > boxHi.y()) | (hi[1] < boxLo.y()) |
                       (lo[2] > boxHi.z()) | (hi[2] < boxLo.z());
    return !apart;
}

// The same test as Bullet's own ray against a triangle (btTriangleRaycastCallback), so a held
// triangle is hit exactly where a ray through the mesh's tree would hit it.
bool TriangleCache::Raycast(const btCollisionObject* object, const btVector3& from, const btVector3& to,
                            Hit& hit) const {
    const Mesh* m = Find(object);
    if (!m) return false;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    bool found = false;
    for (size_t i = m->first; i < m->first + m->count; ++i) {
        if (!bounds_[i].Meet(lo, hi)) continue;
        const Triangle& t = triangles_[i];
        const btVector3 normal = (t.v[1] - t.v[0]).cross(t.v[2] - t.v[0]);
        const btScalar plane = t.v[0].dot(normal);
        const btScalar a = normal.dot(from) - plane;
        const btScalar b = normal.dot(to) - plane;
        if (a * b >= 0) continue;
        const btScalar fraction = a / (a - b);
        if (fraction >= hit.fraction) continue;
        const btScalar tolerance = normal.length2() * btScalar(-0.0001);
        btVector3 point;
        point.setInterpolate3(from, to, fraction);
        const btVector3 p0 = t.v[0] - point, p1 = t.v[1] - point, p2 = t.v[2] - point;
        if (p0.cross(p1).dot(normal) < tolerance || p1.cross(p2).dot(normal) < tolerance ||
            p2.cross(p0).dot(normal) < tolerance)
            continue;
        hit.fraction = fraction;
        hit.normal = a <= 0 ? -normal.normalized() : normal.normalized();
        hit.triangle = t.index;
        found = true;
    }
    return found;
}

}  // namespace engine
