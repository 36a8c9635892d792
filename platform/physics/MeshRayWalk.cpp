#include "platform/physics/MeshRayWalk.h"

#include <emmintrin.h>

#include <mutex>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include "platform/physics/RayBox.h"

namespace engine {
namespace {

/// The mesh's triangle `index` of `part`, read as the leaves of Bullet's walks read it
/// (btBvhTriangleMeshShape::performRaycast's node callback; Bullet, zlib licence).
template <class Visit>
void ForEachTriangle(const btStridingMeshInterface& mesh, int part, Visit visit) {
    const unsigned char* vertexBase = nullptr;
    const unsigned char* indexBase = nullptr;
    int vertexCount = 0, stride = 0, indexStride = 0, faces = 0;
    PHY_ScalarType type = PHY_FLOAT, indexType = PHY_INTEGER;
    mesh.getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, type, stride, &indexBase, indexStride, faces,
                                          indexType, part);
    const btVector3& scaling = mesh.getScaling();
    for (int face = 0; face < faces; ++face) {
        const unsigned char* corners = indexBase + face * indexStride;
        btVector3 v[3];
        for (int j = 2; j >= 0; --j) {
            int at = 0;
            switch (indexType) {
                case PHY_INTEGER:
                    at = reinterpret_cast<const unsigned int*>(corners)[j];
                    break;
                case PHY_SHORT:
                    at = reinterpret_cast<const unsigned short*>(corners)[j];
                    break;
                case PHY_UCHAR:
                    at = corners[j];
                    break;
                default:
                    break;
            }
            if (type == PHY_FLOAT) {
                const auto* p = reinterpret_cast<const float*>(vertexBase + at * stride);
                v[j] = btVector3(p[0] * scaling.getX(), p[1] * scaling.getY(), p[2] * scaling.getZ());
            } else {
                const auto* p = reinterpret_cast<const double*>(vertexBase + at * stride);
                v[j] = btVector3(btScalar(p[0] * scaling.getX()), btScalar(p[1] * scaling.getY()),
                                 btScalar(p[2] * scaling.getZ()));
            }
        }
        visit(v);
    }
    mesh.unLockReadOnlyVertexBase(part);
}

/// testQuantizedAabbAgainstQuantizedAabb of a ray's or a box's quantized bounds against a node's,
/// all six sides in one go: a node holds its low corner, its high corner and its escape index in
/// eight 16-bit lanes, and a side is met when the saturating difference of its pair is zero.
class QuantizedBounds {
public:
    /// The bounds `lo`..`hi` quantized as Bullet's walks quantize them (clamped to the tree's, the
    /// low corner rounded down and the high one up).
    QuantizedBounds(const btQuantizedBvh& tree, const btVector3& lo, const btVector3& hi) {
        unsigned short low[3], high[3];
        tree.quantizeWithClamp(low, lo, 0);
        tree.quantizeWithClamp(high, hi, 1);
        high_ = _mm_setr_epi16(short(high[0]), short(high[1]), short(high[2]), -1, -1, -1, -1, -1);
        low_ = _mm_setr_epi16(0, 0, 0, short(low[0]), short(low[1]), short(low[2]), 0, 0);
    }
    bool Meet(const btQuantizedBvhNode& node) const {
        const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&node));
        const __m128i apart = _mm_or_si128(_mm_subs_epu16(n, high_), _mm_subs_epu16(low_, n));
        return _mm_movemask_epi8(_mm_cmpeq_epi16(apart, _mm_setzero_si128())) == 0xFFFF;
    }

private:
    __m128i high_, low_;  // the high corner against the node's low one, the low against the node's high
};

static_assert(sizeof(btQuantizedBvhNode) == 16, "a node's corners and escape index fill the eight lanes");

}  // namespace

std::unique_ptr<MeshRayWalk> MeshRayWalk::Of(const btBvhTriangleMeshShape& shape) {
    const btOptimizedBvh* bvh = const_cast<btBvhTriangleMeshShape&>(shape).getOptimizedBvh();
    if (!bvh || !const_cast<btOptimizedBvh*>(bvh)->isQuantized()) return nullptr;
    const auto& nodes = const_cast<btOptimizedBvh*>(bvh)->getQuantizedNodeArray();
    if (nodes.size() == 0) return nullptr;
    std::unique_ptr<MeshRayWalk> walk(new MeshRayWalk);
    walk->print_ = PrintOf(shape);
    // The root's escape index is the number of nodes in use.
    const int count = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    walk->nodes_.assign(&nodes[0], &nodes[0] + count);
    walk->bounds_.reserve(2 * static_cast<size_t>(count));
    for (const btQuantizedBvhNode& node : walk->nodes_) {
        walk->bounds_.push_back(bvh->unQuantize(node.m_quantizedAabbMin));
        walk->bounds_.push_back(bvh->unQuantize(node.m_quantizedAabbMax));
    }
    walk->ReadTriangles();
    return walk;
}

void MeshRayWalk::ReadTriangles() {
    for (int part = 0; part < print_.mesh->getNumSubParts(); ++part) {
        first_.push_back(triangles_.size());
        ForEachTriangle(*print_.mesh, part, [&](const btVector3* v) { triangles_.push_back({{v[0], v[1], v[2]}}); });
    }
}

MeshRayWalk::Print MeshRayWalk::PrintOf(const btBvhTriangleMeshShape& shape) {
    Print print;
    print.shape = &shape;
    btOptimizedBvh* bvh = const_cast<btBvhTriangleMeshShape&>(shape).getOptimizedBvh();
    print.bvh = bvh;
    print.mesh = shape.getMeshInterface();
    if (bvh) {
        static const unsigned short kLow[3] = {0, 0, 0}, kHigh[3] = {0xFFFF, 0xFFFF, 0xFFFF};
        print.nodes = bvh->getQuantizedNodeArray().size();
        print.low = bvh->unQuantize(kLow);
        print.high = bvh->unQuantize(kHigh);
    }
    if (!print.mesh || print.mesh->getNumSubParts() == 0) return print;
    const unsigned char* indices = nullptr;
    int stride = 0, indexStride = 0;
    PHY_ScalarType type = PHY_FLOAT, indexType = PHY_INTEGER;
    print.mesh->getLockedReadOnlyVertexIndexBase(&print.vertices, print.vertexCount, type, stride, &indices,
                                                 indexStride, print.faces, indexType, 0);
    print.mesh->unLockReadOnlyVertexBase(0);
    return print;
}

bool MeshRayWalk::Fits(const btBvhTriangleMeshShape& shape) const { return PrintOf(shape) == print_; }

// Bullet's stackless walk of a quantized tree (btQuantizedBvh, zlib licence) over the copied
// nodes: a node met leads into its subtree, one missed past it, and each leaf met is reported.
template <class Meets>
void MeshRayWalk::Walk(Meets meets, btTriangleCallback& callback) const {
    // Pointers the triangle callback's calls cannot make the walk read again.
    const btQuantizedBvhNode* const first = nodes_.data();
    const btQuantizedBvhNode* const end = first + nodes_.size();
    for (const btQuantizedBvhNode* node = first; node < end;) {
        const bool met = meets(*node, static_cast<size_t>(node - first));
        if (!node->isLeafNode()) {
            node += met ? 1 : node->getEscapeIndex();
            continue;
        }
        if (met) Report(*node, callback);
        ++node;
    }
}

// btQuantizedBvh::walkStacklessQuantizedTreeAgainstRay for a ray without a box's extents (Bullet,
// zlib licence), over the copied nodes and their unquantized bounds.
void MeshRayWalk::Raycast(const btVector3& from, const btVector3& to, btTriangleCallback& callback) const {
    const RayBox ray = RayBox::Between(from, to);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const QuantizedBounds quantized(*print_.bvh, lo, hi);
    const btVector3* const corners = bounds_.data();
    Walk([&](const btQuantizedBvhNode& node,
             size_t i) { return quantized.Meet(node) && ray.Meets(corners[2 * i], corners[2 * i + 1]); },
         callback);
}

// btQuantizedBvh::reportAabbOverlappingNodex by way of walkStacklessQuantizedTree, Bullet's walk
// for a quantized tree (Bullet, zlib licence). Each of Bullet's walks meets the leaves in the
// nodes' order.
void MeshRayWalk::ForEachInBox(const btVector3& lo, const btVector3& hi, btTriangleCallback& callback) const {
    const QuantizedBounds quantized(*print_.bvh, lo, hi);
    Walk([&](const btQuantizedBvhNode& node, size_t) { return quantized.Meet(node); }, callback);
}

void MeshRayWalk::Report(const btQuantizedBvhNode& leaf, btTriangleCallback& callback) const {
    const Triangle& held = triangles_[first_[leaf.getPartId()] + leaf.getTriangleIndex()];
    btVector3 triangle[3] = {held.v[0], held.v[1], held.v[2]};
    callback.processTriangle(triangle, leaf.getPartId(), leaf.getTriangleIndex());
}

std::shared_ptr<const MeshRayWalk> MeshRayWalk::Shared(const btBvhTriangleMeshShape& shape) {
    static std::mutex guard;
    static std::vector<std::weak_ptr<const MeshRayWalk>> built;
    std::lock_guard lock(guard);
    std::erase_if(built, [](const auto& w) { return w.expired(); });
    for (const auto& w : built)
        if (auto walk = w.lock(); walk->Fits(shape)) return walk;
    std::shared_ptr<const MeshRayWalk> walk = Of(shape);
    if (walk) built.push_back(walk);
    return walk;
}

const MeshRayWalk* KnownWalks::Of(const btBvhTriangleMeshShape& shape) {
    auto [it, added] = known_.try_emplace(&shape);
    if (!added && (!it->second || it->second->Fits(shape))) return it->second.get();
    it->second = MeshRayWalk::Shared(shape);
    return it->second.get();
}

}  // namespace engine
