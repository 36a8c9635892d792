#pragma once
/// Which part of the road is nearest to a place on the ground, found quickly
/// through a grid of buckets: the ground builder blends the land into the road
/// with it and the scenery keeps off the road with it. Distances are horizontal.
#include <optional>
#include <unordered_map>
#include <vector>

#include "race/track/RoadFrames.h"

namespace baton {

class RoadField {
public:
    explicit RoadField(const RoadFrames& road);

    struct Near {
        std::size_t frame = 0;  ///< index into the road's frames
        float distance = 0.0f;  ///< horizontal, metres
    };
    /// The nearest frame within `radius` metres of (x, z), or nothing.
    std::optional<Near> Nearest(float x, float z, float radius) const;

private:
    static constexpr float kCell = 32.0f;
    static long long Key(int cx, int cz) { return (static_cast<long long>(cx) << 32) ^ static_cast<unsigned>(cz); }

    const RoadFrames& road_;
    std::unordered_map<long long, std::vector<std::size_t>> cells_;
};

}  // namespace baton
