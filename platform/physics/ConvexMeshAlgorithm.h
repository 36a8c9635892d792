#pragma once
/// Contacts between a convex shape (a car's hull, a box, a sphere) and a triangle mesh (the
/// road, the ground, the barriers), as Bullet's own convex-concave algorithm makes them, with
/// one shortcut: a triangle that the convex shape is clear of by more than contacts are kept at
/// is passed over before the exact distance test. The exact test adds a contact only within that
/// distance, so passing such a triangle over changes nothing. A car rides on its wheels, and its
/// body sits a few centimetres above the road: most triangles under and beside it are such
/// triangles, and the exact test of each one costs far more than the cheap tests that settle
/// them: the triangle's plane against the shape's box, the axes of that box, the plane against
/// the shape itself, the crossings of the box's axes with the triangle's edges.
///
/// The triangles near the convex shape are gathered by one walk of the mesh's tree over a box
/// somewhat larger than the shape's, and kept while the shape's box stays inside it: a body moves
/// centimetres per step, and walking a large mesh's tree every step costs far more than visiting
/// the few triangles near it. They keep the tree's order, and each is tested against the shape's
/// box of the step as the tree's walk tests it, so the same triangles are visited in the same
/// order, and the contacts are the same, as with a walk every step.
///
/// Most steps leave no triangle to the exact test, so Bullet's own setup for it (the poses it
/// hands the test, its box of the shape) waits for the first triangle that gets there. The box
/// the triangles are picked by is the shape's own, widened by the reach of contacts: a triangle
/// outside it gives no contact, and Bullet's test passes over one outside Bullet's box.
///
/// Registered by PhysicsWorld for every convex shape type against btBvhTriangleMeshShape.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

#include <vector>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

class btConcaveShape;
class btConvexHullShape;
class btConvexShape;

namespace engine {

class ConvexMeshAlgorithm : public btActivatingCollisionAlgorithm {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    ConvexMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool swapped);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;
    /// Only continuous dispatch asks for a time of impact; the world steps discretely (its bodies
    /// sweep through btDiscreteDynamicsWorld's own convex casts), so this reports none.
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    /// Creates the algorithm for a pair whose first shape is the convex one (`swapped`: the mesh).
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    /// A box that many bounds are tested against in a row, each with one comparison of all
    /// three axes at once where SSE is at hand: every gathered triangle is tested each step.
    class BoundsTest {
    public:
        BoundsTest(const btVector3& lo, const btVector3& hi) : lo_(lo), hi_(hi) {}
        /// Whether the bounds lo..hi meet the box, as TestAabbAgainstAabb2 tells.
        bool Meets(const btVector3& lo, const btVector3& hi) const;

    private:
#if defined(__SSE__)
        static __m128 Load(const btVector3& v) { return _mm_loadu_ps(static_cast<const btScalar*>(v)); }
#endif
        btVector3 lo_, hi_;  // copies: a loop's callback cannot change them under it
    };

private:
    /// What the tests need of a triangle besides its corners, worked out once per gathering and
    /// only for a triangle offered: many that are gathered never are.
    struct TriangleFacts {
        btVector3 normal;  // unit, or zero for a sliver
        btScalar largest;  // its largest coordinate, for the rounding allowance
    };
    static TriangleFacts FactsOf(const btVector3* triangle);

    /// Bullet's per-triangle contact test behind the tests that pass triangles over.
    class TriangleCallback : public btConvexTriangleCallback {
    public:
        using btConvexTriangleCallback::btConvexTriangleCallback;
        /// Takes note of the pair's shapes and poses before its triangles are visited.
        void Begin(const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& mesh,
                   const btDispatcherInfo& dispatchInfo, btManifoldResult& result, btScalar meshMargin);
        /// The box of mesh space whose triangles are offered: all that can give a contact.
        const btVector3& Lo() const { return lo_; }
        const btVector3& Hi() const { return hi_; }
        /// A triangle reported by a walk of the mesh's tree.
        void processTriangle(btVector3* triangle, int partId, int triangleIndex) override;
        /// A triangle whose bounds meet the box.
        void Offer(const btVector3* triangle, const TriangleFacts& facts, int partId, int triangleIndex);

    private:
        /// The convex shape's own box, without its margin, in its own space.
        void MeasureBox();
        /// Hands Bullet's test the step's poses and its own box, only for a step that needs it.
        void PrepareExactTest();
        /// Whether the shape is clear of the triangle by more than contacts reach, told by the
        /// shape's box and then by the shape itself.
        bool Separates(const btVector3* triangle, const TriangleFacts& facts) const;
        bool SeparatesOffPlane(const btVector3* triangle, const btVector3& normal, btScalar reach) const;
        bool ShapeClearOfPlane(const btVector3* triangle, const btVector3& normal, btScalar reach) const;
        /// These take the triangle in the space of the shape's box, centred on it.
        bool BoxClearAlongItsAxes(const btVector3* inBox, btScalar reach) const;
        bool BoxClearAlongEdgeCrossings(const btVector3* inBox, btScalar reach) const;

        const btCollisionObjectWrapper* convexWrap_ = nullptr;
        const btCollisionObjectWrapper* meshWrap_ = nullptr;
        const btDispatcherInfo* dispatchInfo_ = nullptr;
        btManifoldResult* result_ = nullptr;
        btScalar meshMargin_ = 0;
        bool exactReady_ = false;
        const btConvexShape* convex_ = nullptr;
        const btConvexHullShape* hull_ = nullptr;  // the shape, when it is a hull with points
        btTransform convexToMesh_;                 // the convex shape's space into the mesh's
        // Margins plus the distance up to which contacts are kept, plus the rounding allowance of
        // the poses.
        btScalar reach_ = 0;
        btVector3 lo_, hi_;
        // The shape the box was measured for, at its scaling: a pair keeps its shapes, and
        // measuring a hull's points every step would cost more than the tests it serves.
        const btConvexShape* measured_ = nullptr;
        btVector3 measuredScaling_;
        // The convex shape's own box, without its margin: its centre in its space and in mesh
        // space, its half extents along the shape's axes.
        btVector3 localCenter_, boxCenter_, boxHalf_;
    };

    /// The mesh's triangles inside a box of mesh space, in the order its tree reports them.
    class NearTriangles {
    public:
        /// Visits, with `callback`, the triangles of `mesh` a walk of its tree over `lo`..`hi`
        /// would report, gathering them again first when that box is not inside the gathered one.
        void Visit(const btConcaveShape& mesh, const btVector3& lo, const btVector3& hi, TriangleCallback& callback);

    private:
        struct Triangle {
            btVector3 v[3];
            TriangleFacts facts;
            btVector3 lo, hi;  // its bounds
            int part = 0;
            int index = 0;
            bool known = false;  // whether facts are worked out
        };
        static const TriangleFacts& FactsOf(Triangle& triangle);
        void Gather(const btConcaveShape& mesh, const btVector3& lo, const btVector3& hi);

        const btConcaveShape* mesh_ = nullptr;
        btVector3 lo_{1, 1, 1}, hi_{0, 0, 0};          // empty until the first gathering
        btVector3 spanLo_{1, 1, 1}, spanHi_{0, 0, 0};  // the bounds of the gathered triangles
        btVector3 lastLo_{0, 0, 0};                    // the box asked for the step before, to see where it heads
        std::vector<Triangle> triangles_;
    };

    TriangleCallback triangles_;
    NearTriangles near_;
    bool swapped_;
};

}  // namespace engine
