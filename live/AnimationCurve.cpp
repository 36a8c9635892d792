/*
 * Finds the first key at or after the given time and blends linearly from the key before it.
 */
#include "live/AnimationCurve.h"

namespace baton {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 1.0f;
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (time > b.time) continue;
        const float span = b.time - a.time;
        // Keys (0, 0) and (2, 10) give 0 + 10 * 0.5 / 2 = 2.5 at time 0.5.
        return span > 0.0f ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
    }
    return keys.back().value;
}

}  // namespace baton
