#pragma once
/// Bullet's slab test of a ray against a box (btRayAabb2 with lambda_min 0), on all three axes
/// in one go: the ray and box walks of the bots' look ahead make it for every node they meet.
///
/// For a box whose low corner is nowhere above its high one, btRayAabb2's answer is whether the
/// latest entry into a slab comes no later than the earliest exit, before lambda_max and with the
/// exit past the start; each slab's entry and exit are the same products it works out (the
/// smaller and larger of the two, which is the pair its ray signs pick), so the answer is the
/// same to the bit.
#include <xmmintrin.h>

#include <LinearMath/btVector3.h>

namespace engine {

static_assert(sizeof(btScalar) == sizeof(float), "the lanes hold single-precision scalars");

class RayBox {
public:
    /// A ray from `from` with Bullet's inverse direction (BT_LARGE_FLOAT for an axis it runs
    /// across), reaching `lambdaMax` along its unit direction.
    RayBox(const btVector3& from, const btVector3& inverse, btScalar lambdaMax)
        : from_(_mm_loadu_ps(static_cast<const btScalar*>(from))),
          inverse_(_mm_loadu_ps(static_cast<const btScalar*>(inverse))),
          lambdaMax_(lambdaMax) {}

    /// The ray from `from` to `to` as Bullet's ray tests set it up: the inverse of its unit
    /// direction, and its length along that direction.
    static RayBox Between(const btVector3& from, const btVector3& to) {
        btVector3 direction = to - from;
        direction.normalize();
        const btScalar lambdaMax = direction.dot(to - from);
        for (int axis = 0; axis < 3; ++axis)
            direction[axis] =
                direction[axis] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[axis];
        return RayBox(from, direction, lambdaMax);
    }

    /// Whether the ray meets the box of corners `low` and `high`, as btRayAabb2 answers.
    bool Meets(const btVector3& low, const btVector3& high) const {
        const __m128 a = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(static_cast<const btScalar*>(low)), from_), inverse_);
        const __m128 b = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(static_cast<const btScalar*>(high)), from_), inverse_);
        const float entry = Largest(_mm_min_ps(a, b));
        const float exit = Smallest(_mm_max_ps(a, b));
        return entry <= exit && entry < lambdaMax_ && exit > 0.0f;
    }

private:
    // Of the x, y and z lanes: the fourth holds whatever the corners' padding holds.
    static float Largest(__m128 v) {
        const __m128 xy = _mm_max_ss(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
        return _mm_cvtss_f32(_mm_max_ss(xy, _mm_movehl_ps(v, v)));
    }
    static float Smallest(__m128 v) {
        const __m128 xy = _mm_min_ss(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
        return _mm_cvtss_f32(_mm_min_ss(xy, _mm_movehl_ps(v, v)));
    }

    __m128 from_, inverse_;
    btScalar lambdaMax_;
};

}  // namespace engine
