#pragma once
/// Walls beside the road: for each barrier span and side, one continuous solid
/// strip (inner face, top, outer face sharing their vertices along the span) that
/// is drawn and is a collider, so a car cannot leave the road there. The wall
/// reaches well below the road so no car slips under it on a dip.
#include "race/track/RoadFrames.h"
#include "race/track/TrackMaterials.h"

namespace engine {
class GameObject;
}

namespace baton {

class BarrierBuilder {
public:
    static constexpr float kThickness = 0.5f;  ///< metres
    static constexpr float kFooting = 1.5f;    ///< below the road edge, metres

    BarrierBuilder(const RoadFrames& road, const TrackDescription& track);
    /// Creates one "Barrier" object per span and side under `parent`.
    void Build(engine::GameObject& parent, const TrackMaterials& materials, int layer) const;

private:
    void BuildSide(engine::GameObject& parent, const TrackMaterials& materials, int layer, const BarrierSpan& span,
                   float side) const;

    const RoadFrames& road_;
    const TrackDescription& track_;
};

}  // namespace baton
