#pragma once
/// A designer curve over time: values at keys, straight lines between neighbouring keys, the end
/// values held before the first key and after the last. A curve without keys is 1 everywhere.
#include <vector>

namespace baton {

struct AnimationCurve {
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };
    /// In rising time order.
    std::vector<Key> keys;

    float Evaluate(float time) const;
};

}  // namespace baton
