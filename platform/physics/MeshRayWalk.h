#pragma once
/// Bullet's walk of a triangle mesh's quantized tree against a ray
/// (btBvhTriangleMeshShape::performRaycast), on a copy of the tree's nodes made once with each
/// node's bounds already unquantized. The walk is Bullet's own, node for node: the same test of
/// the quantized bounds, the same ray test of the bounds, the same leaves in the same order
/// handed to the same triangle callback with the same triangles; only the work Bullet does again
/// for every node of every ray (unquantizing its bounds, adding a box cast's zero extents) and
/// for every leaf (calls through the mesh's interface to lock and unlock it) is done once.
///
/// A ray far out over a track's terrain walks dozens of nodes of its tree, so this is most of a
/// driver's look ahead. Made from the shape as it is: a shape whose tree or triangles change
/// needs a new walk. Fits tells whether it still fits, by the shape's, its tree's and its
/// triangles' addresses and what the tree spans and holds: a shape made where a dead one was,
/// out of other triangles, does not pass for it.
///
/// The same copy serves a walk against a box (btBvhTriangleMeshShape::processAllTriangles), for
/// a caster that gathers the triangles near it now and then (a car's wheels).
#include <memory>
#include <unordered_map>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btQuantizedBvh.h>
#include <LinearMath/btVector3.h>

class btBvhTriangleMeshShape;
class btCollisionShape;
class btStridingMeshInterface;
class btTriangleCallback;

namespace engine {

class MeshRayWalk {
public:
    /// The walk of `shape`'s tree, or none for a shape without a quantized tree.
    static std::unique_ptr<MeshRayWalk> Of(const btBvhTriangleMeshShape& shape);
    /// The walk of `shape` made once for all casters while one of them holds it (a track's terrain
    /// takes a moment and megabytes), or none for a shape without a quantized tree.
    static std::shared_ptr<const MeshRayWalk> Shared(const btBvhTriangleMeshShape& shape);
    /// Whether the walk was made from `shape` with its present tree and triangles.
    bool Fits(const btBvhTriangleMeshShape& shape) const;
    /// As shape.performRaycast(&callback, from, to), in the mesh's own space.
    void Raycast(const btVector3& from, const btVector3& to, btTriangleCallback& callback) const;
    /// As shape.processAllTriangles(&callback, lo, hi), in the mesh's own space.
    void ForEachInBox(const btVector3& lo, const btVector3& hi, btTriangleCallback& callback) const;

private:
    /// A leaf's triangle, read as the tree's walk reads it (scaled by the mesh's scaling).
    struct Triangle {
        btVector3 v[3];
    };

    /// What tells a shape's tree and triangles apart from those of another one made in their place.
    struct Print {
        const btBvhTriangleMeshShape* shape = nullptr;
        const btQuantizedBvh* bvh = nullptr;
        const btStridingMeshInterface* mesh = nullptr;
        const unsigned char* vertices = nullptr;
        int nodes = 0, vertexCount = 0, faces = 0;
        btVector3 low{0, 0, 0}, high{0, 0, 0};
        bool operator==(const Print&) const = default;
    };

    MeshRayWalk() = default;
    static Print PrintOf(const btBvhTriangleMeshShape& shape);
    void ReadTriangles();
    template <class Meets>
    void Walk(Meets meets, btTriangleCallback& callback) const;
    void Report(const btQuantizedBvhNode& leaf, btTriangleCallback& callback) const;

    Print print_;
    std::vector<btQuantizedBvhNode> nodes_;
    std::vector<btVector3> bounds_;  // each node's low and high corner, unquantized
    /// The triangles of each of the mesh's parts, at first_[part] + their index.
    std::vector<Triangle> triangles_;
    std::vector<size_t> first_;
};

/// The walks of the meshes one caster has met: each looked up among all casters' once, then only
/// looked at again to see that it still fits its mesh.
class KnownWalks {
public:
    /// The walk of `shape`, or none for a shape without a quantized tree.
    const MeshRayWalk* Of(const btBvhTriangleMeshShape& shape);

private:
    std::unordered_map<const btCollisionShape*, std::shared_ptr<const MeshRayWalk>> known_;
};

}  // namespace engine
