/*
 * Sorts the road's centre points into square cells on the ground plane, so that Nearest searches
 * only the cells around a position instead of the whole road. Height is ignored throughout.
 */
#include "race/track/RoadField.h"

#include <cmath>

namespace baton {

RoadField::RoadField(const RoadFrames& road) : road_(road) {
    const auto& frames = road.Frames();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Rounding down keeps cells even across zero: -0.5 goes to cell -1, where a plain cast
        // would give 0.
        int cx = static_cast<int>(std::floor(frames[i].centre.x / kCell));
        int cz = static_cast<int>(std::floor(frames[i].centre.z / kCell));
        cells_[Key(cx, cz)].push_back(i);
    }
}

std::optional<RoadField::Near> RoadField::Nearest(float x, float z, float radius) const {
    // Rounded up so the cells cover the whole radius: 2.5 cells gives 3.
    int reach = static_cast<int>(std::ceil(radius / kCell));
    int cx = static_cast<int>(std::floor(x / kCell)), cz = static_cast<int>(std::floor(z / kCell));
    std::optional<Near> best;
    // Starting at the radius squared rejects points beyond it; if none is left, the result is
    // empty.
    float best2 = radius * radius;
    for (int dx = -reach; dx <= reach; ++dx) {
        for (int dz = -reach; dz <= reach; ++dz) {
            auto it = cells_.find(Key(cx + dx, cz + dz));
            if (it == cells_.end()) continue;
            for (std::size_t i : it->second) {
                const glm::vec3& c = road_.Frames()[i].centre;
                float d2 = (c.x - x) * (c.x - x) + (c.z - z) * (c.z - z);
                if (d2 > best2) continue;
                best2 = d2;
                best = Near{i, 0.0f};
            }
        }
    }
    if (best) best->distance = std::sqrt(best2);
    return best;
}

}  // namespace baton
