#pragma once
/// The triangles of the triangle meshes near something that casts many short rays every step (a
/// car's wheels), gathered once into a flat list in world space and kept while the rays stay in
/// the gathered box. Following a ray through a large mesh's tree costs far more than testing the
/// few dozen triangles near the car, and the car moves only centimetres per step.
///
/// The list is gathered again when the rays' box leaves the gathered one, when a mesh among the
/// objects asked about was not gathered, or when a gathered mesh moved or changed its shape. How
/// far the gathered box reaches changes no hit: a ray inside the box asked for is tested against
/// the triangles whose bounds meet its own, all of them held, in the order the mesh's tree gives
/// them.
///
/// The gathered box is cut into strips along x and along z, and each strip keeps a mask of each
/// mesh's triangles whose bounds reach into it. A wheel's ray is short and nearly upright: the
/// masks of its strips together name the few triangles it may meet, in the order they were
/// gathered, and the rest are not looked at.
///
/// A mesh's tree is walked on the copy of its nodes and triangles that all casters share (a
/// MeshRayWalk), without Bullet's calls through the mesh's interface for every node and leaf.
#include <cstdint>
#include <vector>

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/physics/MeshRayWalk.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class TriangleCache {
public:
    /// How far the gathered box reaches beyond the box asked for, metres, and how much further
    /// ahead along the way the box moved since the last call: as far as that many more such
    /// moves would take it (at most kMostLead metres), since a car keeps on the way it goes.
    static constexpr btScalar kPad = 0.5f;
    static constexpr btScalar kLeadCalls = 20.0f;
    static constexpr btScalar kMostLead = 10.0f;
    /// The width of a strip, metres, and the most strips along a side of the gathered box.
    static constexpr btScalar kStrip = 1.0f;
    static constexpr int kMostStrips = 64;

    /// Makes the triangles of the meshes among `objects` inside `lo`..`hi` available to Raycast.
    void Cover(const std::vector<const btCollisionObject*>& objects, const btVector3& lo, const btVector3& hi);
    /// Whether `object` is a mesh whose triangles are held.
    bool Holds(const btCollisionObject* object) const;

    /// The nearest hit of the segment `from`..`to` with the triangles held for `object`: the share
    /// of the segment before it, the triangle's unit normal facing `from`, its index in the mesh.
    struct Hit {
        btScalar fraction = 1;
        btVector3 normal{0, 1, 0};
        int triangle = -1;
    };
    /// Whether the segment hit one of `object`'s triangles before `hit` (which it then becomes),
    /// or missed them, or `object`'s triangles are not held: a caller that casts at any object
    /// learns with one look whether to cast through the cache or the object's own shape.
    enum class Cast { NotHeld, Missed, Hit };
    Cast Raycast(const btCollisionObject* object, const btVector3& from, const btVector3& to, Hit& hit) const;

    /// How many times the triangles were gathered (a gathering walks every mesh's tree).
    int Gatherings() const { return gatherings_; }

private:
    /// A triangle with its plane (normal and offset) and the ray test's edge tolerance, worked
    /// out once at gathering rather than for every ray that meets its bounds.
    struct Triangle {
        btVector3 v[3];
        btVector3 normal;
        btScalar plane, tolerance;
        int index = 0;
        Triangle(const btVector3* v, int index);
    };
    /// Corners of bounds as x, y, z and 0, whose sides are compared all at once where the machine
    /// can: of the few triangles the strips name for a ray, most are passed over on their bounds.
    using Corner = btScalar __attribute__((vector_size(4 * sizeof(btScalar))));
    /// A triangle's bounds, kept in a list of their own in the triangles' order: many of the
    /// triangles the strips name are passed over on their bounds alone, read without the rest.
    struct Bounds {
        Corner lo, hi;
        explicit Bounds(const btVector3* v);
        bool Meet(const Corner& boxLo, const Corner& boxHi) const;
    };
    struct Mesh {
        const btCollisionObject* object = nullptr;
        const btCollisionShape* shape = nullptr;
        btTransform pose;
        size_t first = 0, count = 0;  // its triangles in triangles_
        size_t masks = 0, words = 0;  // its strips' masks in masks_, each of `words` words
    };
    /// The strips along one axis of the gathered box, and the masks of a mesh's triangles in them
    /// (strip k's mask is `words` words from masks + k * words).
    struct Strips {
        btScalar start = 0, perMetre = 1;
        int count = 1;
        btScalar last = 0;  // the last strip's number
        struct Span {
            int first, last;
        };
        void Cut(btScalar lo, btScalar hi);
        int Of(btScalar at) const;
        Span Over(btScalar lo, btScalar hi) const { return {Of(lo), Of(hi)}; }
        void Mark(uint64_t* masks, size_t words, Span span, size_t word, uint64_t bit) const;
        uint64_t Any(const uint64_t* masks, size_t words, Span span, size_t word) const;
    };
    /// A ray from `from` to `to` and its bounds.
    struct Segment {
        btVector3 from, to;
        Corner lo, hi;
        Segment(const btVector3& from, const btVector3& to);
    };

    bool Current(const std::vector<const btCollisionObject*>& objects, const btVector3& lo, const btVector3& hi) const;
    void Gather(const std::vector<const btCollisionObject*>& objects, const btVector3& lo, const btVector3& hi,
                const btVector3& moved);
    void Index(Mesh& m);
    static bool Test(const Triangle& t, const Segment& s, Hit& hit);
    const Mesh* Find(const btCollisionObject* object) const;

    std::vector<Mesh> meshes_;
    std::vector<Triangle> triangles_;
    std::vector<Bounds> bounds_;
    btVector3 lo_{1, 1, 1}, hi_{0, 0, 0};  // empty until the first gathering
    btVector3 askedLo_{0, 0, 0};           // the low corner of the box asked for at the last call
    Strips columns_, rows_;                // along x and along z
    // Bit j of word w of a strip's mask: the mesh's triangle first + 64 w + j reaches into the
    // strip. A mesh's masks are its columns' then its rows', each `words` long.
    std::vector<uint64_t> masks_;
    KnownWalks walks_;
    int gatherings_ = 0;
};

}  // namespace engine
