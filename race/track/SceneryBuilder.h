#pragma once
/// Trees, buildings and rocks standing on the ground: scattered along the road by
/// a seeded generator (the same track always looks the same) and placed by hand.
/// Each kind is drawn as one merged mesh; every piece also gets a box collider
/// (a tree only its trunk), so a car that leaves the road hits what it sees.
#include <random>

#include "race/track/TerrainBuilder.h"

namespace baton {

class SceneryBuilder {
public:
    SceneryBuilder(const RoadFrames& road, const RoadField& field, const TerrainBuilder& ground,
                   const TrackDescription& track);
    /// Creates the "Scenery" object with the merged meshes and colliders under `parent`.
    void Build(engine::GameObject& parent, const TrackMaterials& materials, int layer) const;

private:
    struct Piece {
        SceneryKind kind;
        glm::vec2 position;  // x, z
        glm::vec3 size;      // width, height, depth
        float yaw;           // degrees
        glm::vec3 color;
        unsigned shape;  // varies a rock's outline
    };
    std::vector<Piece> Scatter(const SceneryScatter& scatter) const;
    bool Clear(const glm::vec2& position, float radius) const;

    const RoadFrames& road_;
    const RoadField& field_;
    const TerrainBuilder& ground_;
    const TrackDescription& track_;
};

}  // namespace baton
