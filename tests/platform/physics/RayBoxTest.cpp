// The three-axis slab test answers as Bullet's btRayAabb2 does, for rays of every slope (along an
// axis too, where the inverse is BT_LARGE_FLOAT), boxes flat on an axis, rays that start inside,
// end short of or graze a box.
#include <gtest/gtest.h>

#include <random>

#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/RayBox.h"

namespace engine {
namespace {

TEST(RayBoxTest, AnswersAsBulletsSlabTest) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-20.0f, 20.0f), unit(-1.0f, 1.0f), size(0.0f, 8.0f);
    std::uniform_int_distribution<int> pick(0, 7);
    int met = 0;
    for (int i = 0; i < 200000; ++i) {
        btVector3 from(place(random), place(random), place(random));
        btVector3 direction(unit(random), unit(random), unit(random));
        // Now and then a ray along a plane or an axis.
        for (int axis = 0; axis < 3; ++axis)
            if (pick(random) == 0) direction[axis] = axis == 1 && pick(random) == 0 ? -0.0f : 0.0f;
        if (direction.fuzzyZero()) continue;
        direction.normalize();
        btVector3 inverse;
        for (int axis = 0; axis < 3; ++axis)
            inverse[axis] = direction[axis] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[axis];
        const unsigned signs[3] = {inverse[0] < 0.0f, inverse[1] < 0.0f, inverse[2] < 0.0f};
        // A box somewhere about the ray's way, a few metres across.
        const btVector3 extent(size(random), size(random), size(random));
        btVector3 low = from + direction * size(random) * 4.0f - extent * 0.5f +
                        btVector3(unit(random), unit(random), unit(random)) * 3.0f;
        btVector3 high = low + extent;
        // Boxes flat on an axis, and ones whose side the ray starts on.
        const int axis = pick(random) % 3;
        if (pick(random) == 0) high[axis] = low[axis];
        if (pick(random) == 0) from[axis] = pick(random) % 2 ? low[axis] : high[axis];
        const btScalar lambdaMax = pick(random) == 0 ? 1e30f : size(random) * 5.0f;
        const btVector3 bounds[2] = {low, high};
        btScalar tmin = 1.0f;
        const bool bullets = btRayAabb2(from, inverse, signs, bounds, tmin, 0.0f, lambdaMax);
        ASSERT_EQ(RayBox(from, inverse, lambdaMax).Meets(low, high), bullets) << i;
        met += bullets;
    }
    EXPECT_GT(met, 10000);
}

}  // namespace
}  // namespace engine
