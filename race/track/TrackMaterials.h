#pragma once
/// The materials of a built track, made once per track and shared by its meshes.
/// Colours are RGBA 0..1; generated scenery carries its colours in its vertices
/// and is drawn with the white `vertexColored` material.
#include <array>
#include <memory>

#include "platform/render/Material.h"
#include "race/track/TrackDescription.h"

namespace baton {

struct TrackMaterials {
    std::array<std::shared_ptr<engine::Material>, 4> road;  ///< one per RoadSurface
    std::shared_ptr<engine::Material> vertexColored;
    std::shared_ptr<engine::Material> verge;
    std::shared_ptr<engine::Material> marking;
    std::shared_ptr<engine::Material> terrain;
    std::shared_ptr<engine::Material> water;
    std::shared_ptr<engine::Material> pushPad;
    std::shared_ptr<engine::Material> dragPad;

    static TrackMaterials For(const TrackDescription& track);
};

}  // namespace baton
