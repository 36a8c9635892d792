#include "platform/physics/TriangleCache.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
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
    const btVector3 moved = gatherings_ > 0 ? lo - askedLo_ : btVector3(0, 0, 0);
    askedLo_ = lo;
    if (!Current(objects, lo, hi)) Gather(objects, lo, hi, moved);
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
                           const btVector3& hi, const btVector3& moved) {
    ++gatherings_;
    btVector3 lead = moved * kLeadCalls;
    if (lead.length2() > kMostLead * kMostLead) lead *= kMostLead / lead.length();  // a jump, not a drive
    const btVector3 pad(kPad, kPad, kPad);
    lo_ = lo;
    lo_.setMin(lo + lead);
    lo_ -= pad;
    hi_ = hi;
    hi_.setMax(hi + lead);
    hi_ += pad;
    meshes_.clear();
    triangles_.clear();
    bounds_.clear();
    masks_.clear();
    columns_.Cut(lo_.x(), hi_.x());
    rows_.Cut(lo_.z(), hi_.z());
    for (const btCollisionObject* o : objects) {
        if (!IsMesh(o)) continue;
        Mesh m{o, o->getCollisionShape(), o->getWorldTransform(), triangles_.size(), 0};
        btVector3 localLo, localHi;  // the world box in the mesh's own space
        btTransformAabb(lo_, hi_, 0, m.pose.inverse(), localLo, localHi);
        auto add = [&](const btVector3* v, int index) {
            triangles_.emplace_back(v, index);
            bounds_.emplace_back(v);
        };
        Collect<decltype(add)> collect(m.pose, lo_, hi_, add);
        const auto& mesh = static_cast<const btBvhTriangleMeshShape&>(*m.shape);
        if (const MeshRayWalk* walk = walks_.Of(mesh))
            walk->ForEachInBox(localLo, localHi, collect);
        else
            mesh.processAllTriangles(&collect, localLo, localHi);
        m.count = triangles_.size() - m.first;
        Index(m);
        meshes_.push_back(m);
    }
}

void TriangleCache::Index(Mesh& m) {
    m.words = (m.count + 63) / 64;
    m.masks = masks_.size();
    masks_.resize(m.masks + (columns_.count + rows_.count) * m.words, 0);
    uint64_t* columns = masks_.data() + m.masks;
    uint64_t* rows = columns + columns_.count * m.words;
    for (size_t j = 0; j < m.count; ++j) {
        const Bounds& b = bounds_[m.first + j];
        const uint64_t bit = uint64_t{1} << (j % 64);
        columns_.Mark(columns, m.words, columns_.Over(b.lo[0], b.hi[0]), j / 64, bit);
        rows_.Mark(rows, m.words, rows_.Over(b.lo[2], b.hi[2]), j / 64, bit);
    }
}

void TriangleCache::Strips::Cut(btScalar lo, btScalar hi) {
    start = lo;
    count = std::clamp(static_cast<int>(std::ceil((hi - lo) / kStrip)), 1, kMostStrips);
    perMetre = static_cast<btScalar>(count) / (hi - lo);
    last = static_cast<btScalar>(count - 1);
}

// A place beyond the strips falls in the nearest one. Places in order fall in strips in order, so
// two spans that meet reach into a strip both reach into. Clamped before it is cut to a whole
// strip, without a branch: std::max keeps 0 when `at` is not a number.
int TriangleCache::Strips::Of(btScalar at) const {
    return static_cast<int>(std::min(std::max(btScalar(0), (at - start) * perMetre), last));
}

void TriangleCache::Strips::Mark(uint64_t* masks, size_t words, Span span, size_t word, uint64_t bit) const {
    for (int k = span.first; k <= span.last; ++k) masks[k * words + word] |= bit;
}

uint64_t TriangleCache::Strips::Any(const uint64_t* masks, size_t words, Span span, size_t word) const {
    uint64_t any = 0;
    for (int k = span.first; k <= span.last; ++k) any |= masks[k * words + word];
    return any;
}

TriangleCache::Triangle::Triangle(const btVector3* v, int index)
    : v{v[0], v[1], v[2]},
      normal((v[1] - v[0]).cross(v[2] - v[0])),
      plane(v[0].dot(normal)),
      tolerance(normal.length2() * btScalar(-0.0001)),
      index(index) {}

TriangleCache::Bounds::Bounds(const btVector3* v) : lo{}, hi{} {
    for (int axis = 0; axis < 3; ++axis) {
        lo[axis] = std::min({v[0][axis], v[1][axis], v[2][axis]});
        hi[axis] = std::max({v[0][axis], v[1][axis], v[2][axis]});
    }
}

// As TestAabbAgainstAabb2, every side at once (one branch instead of six hard to foresee). The
// fourth floats are 0 on both sides, never apart.
bool TriangleCache::Bounds::Meet(const Corner& boxLo, const Corner& boxHi) const {
    const auto apart = (lo > boxHi) | (hi < boxLo);
    return !(apart[0] | apart[1] | apart[2]);
}

// As setMin and setMax of btVector3 would give, without their branches.
TriangleCache::Segment::Segment(const btVector3& from, const btVector3& to)
    : from(from),
      to(to),
      lo{std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::min(from.z(), to.z()), 0},
      hi{std::max(from.x(), to.x()), std::max(from.y(), to.y()), std::max(from.z(), to.z()), 0} {}

// Only the triangles in both the ray's columns and its rows can meet its bounds; they are tested
// in the order they were gathered, as a walk through all of them would, so that of two hits at
// the same share the same one wins.
TriangleCache::Cast TriangleCache::Raycast(const btCollisionObject* object, const btVector3& from, const btVector3& to,
                                           Hit& hit) const {
    const Mesh* m = Find(object);
    if (!m) return Cast::NotHeld;
    if (m->count == 0) return Cast::Missed;
    const Segment s(from, to);
    const Strips::Span x = columns_.Over(s.lo[0], s.hi[0]), z = rows_.Over(s.lo[2], s.hi[2]);
    const uint64_t* columns = masks_.data() + m->masks;
    const uint64_t* rows = columns + columns_.count * m->words;
    bool found = false;
    for (size_t word = 0; word < m->words; ++word) {
        uint64_t near = columns_.Any(columns, m->words, x, word) & rows_.Any(rows, m->words, z, word);
        for (; near; near &= near - 1) {
            const size_t at = m->first + word * 64 + std::countr_zero(near);
            if (bounds_[at].Meet(s.lo, s.hi)) found |= Test(triangles_[at], s, hit);
        }
    }
    return found ? Cast::Hit : Cast::Missed;
}

// The same test as Bullet's own ray against a triangle (btTriangleRaycastCallback), so a held
// triangle is hit exactly where a ray through the mesh's tree would hit it. Whether `t` is hit
// before `hit`, which it then becomes. Inline in Raycast: it runs a few million times a race, and
// a call would spill and reload the segment's bounds around each.
inline bool TriangleCache::Test(const Triangle& t, const Segment& s, Hit& hit) {
    const btScalar a = t.normal.dot(s.from) - t.plane;
    const btScalar b = t.normal.dot(s.to) - t.plane;
    if (a * b >= 0) return false;
    const btScalar fraction = a / (a - b);
    if (fraction >= hit.fraction) return false;
    btVector3 point;
    point.setInterpolate3(s.from, s.to, fraction);
    const btVector3 p0 = t.v[0] - point, p1 = t.v[1] - point, p2 = t.v[2] - point;
    if (p0.cross(p1).dot(t.normal) < t.tolerance || p1.cross(p2).dot(t.normal) < t.tolerance ||
        p2.cross(p0).dot(t.normal) < t.tolerance)
        return false;
    hit = {fraction, a <= 0 ? -t.normal.normalized() : t.normal.normalized(), t.index};
    return true;
}

}  // namespace engine
