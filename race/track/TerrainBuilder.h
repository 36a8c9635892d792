#pragma once
/// The ground around the road: a height field that lies just under the road's
/// verges near it and blends into the designer's landscape (base height, slope,
/// rolling hills, canyon walls) further out; drawn with colours by height and
/// steepness, and a collider of its own (soft ground) so a car that leaves the
/// road lands on it. Also the water plane.
#include "race/track/RoadBuilder.h"
#include "race/track/RoadField.h"

namespace baton {

class TerrainBuilder {
public:
    static constexpr float kCell = 12.5f;   ///< grid spacing, metres
    static constexpr float kBlend = 70.0f;  ///< from the verge to the free landscape, metres

    TerrainBuilder(const RoadFrames& road, const RoadBuilder& strip, const RoadField& field,
                   const TrackDescription& track);

    /// Ground height at (x, z), metres.
    float Height(float x, float z) const;
    /// Creates the "Terrain" object (and "Water" when the track has water) under `parent`.
    void Build(engine::GameObject& parent, const TrackMaterials& materials, int layer) const;

private:
    float Landscape(float x, float z) const;
    glm::vec4 ColorAt(float height, float upness) const;

    const RoadBuilder& strip_;
    const RoadField& field_;
    const TrackDescription& track_;
    float radius_;
};

}  // namespace baton
