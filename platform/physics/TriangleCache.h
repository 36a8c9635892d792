#pragma once
/// The triangles of the triangle meshes near something that casts many short rays every step (a
/// car's wheels), gathered once into a flat list in world space and kept while the rays stay in
/// the gathered box. Following a ray through a large mesh's tree costs far more than testing the
/// few dozen triangles near the car, and the car moves only centimetres per step.
///
/// The list is gathered again when the rays' box leaves the gathered one, when a mesh among the
/// objects asked about was not gathered, or when a gathered mesh moved or changed its shape.
#include <vector>

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

class btCollisionObject;
class btCollisionShape;

namespace engine {

class TriangleCache {
public:
    /// How far the gathered box reaches beyond the box asked for, metres.
    static constexpr btScalar kPad = 3.0f;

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
    bool Raycast(const btCollisionObject* object, const btVector3& from, const btVector3& to, Hit& hit) const;

    /// How many times the triangles were gathered (a gathering walks every mesh's tree).
    int Gatherings() const { return gatherings_; }

private:
    struct Triangle {
        btVector3 v[3];
        int index = 0;
    };
    /// A triangle's bounds, kept in a list of their own in the triangles' order: most triangles
    /// are passed over on their bounds alone, read without the rest of the triangle.
    struct Bounds {
        btScalar lo[3], hi[3];
        explicit Bounds(const btVector3* v);
        bool Meet(const btVector3& boxLo, const btVector3& boxHi) const;
    };
    struct Mesh {
        const btCollisionObject* object = nullptr;
        const btCollisionShape* shape = nullptr;
        btTransform pose;
        size_t first = 0, count = 0;  // its triangles in triangles_
    };

    bool Current(const std::vector<const btCollisionObject*>& objects, const btVector3& lo, const btVector3& hi) const;
    void Gather(const std::vector<const btCollisionObject*>& objects, const btVector3& lo, const btVector3& hi);
    const Mesh* Find(const btCollisionObject* object) const;

    std::vector<Mesh> meshes_;
    std::vector<Triangle> triangles_;
    std::vector<Bounds> bounds_;
    btVector3 lo_{1, 1, 1}, hi_{0, 0, 0};  // empty until the first gathering
    int gatherings_ = 0;
};

}  // namespace engine
