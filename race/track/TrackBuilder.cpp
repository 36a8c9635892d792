/*
 * Builds a whole track in one pass. The centre line is sampled once into road frames, and every
 * builder works from those same frames, so road, barriers, ground and trackside objects agree on
 * where the road runs. Order matters: the ground is made from the road strip and the road field,
 * and the scenery is given the ground.
 */
#include "race/track/TrackBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "race/track/BarrierBuilder.h"
#include "race/track/RoadBuilder.h"
#include "race/track/RoadField.h"
#include "race/track/SceneryBuilder.h"
#include "race/track/TerrainBuilder.h"
#include "race/track/TrackObjectsBuilder.h"
#include "vehicles/track/FinishTrigger.h"

namespace baton {

namespace {

constexpr float kRingSpacing = 2.0f;  // metres between road rings and centre-line samples

std::vector<glm::vec3> CentreSamples(const RoadFrames& road) {
    std::vector<glm::vec3> points;
    points.reserve(road.Frames().size());
    for (const RoadFrame& f : road.Frames()) points.push_back(f.centre);
    return points;
}

}  // namespace

// A track without its eight spawn points or either gate fails this even though its root was
// created; test root to learn whether anything was built.
bool BuiltTrack::Valid() const {
    return root && spawnPoints.size() == kTrackSpawnPoints && startTrigger && finishTrigger && roadCollider;
}

BuiltTrack BuildTrack(engine::Scene& scene, const TrackDescription& track, const TrackBuildOptions& options) {
    std::optional<RoadFrames> road = RoadFrames::Sample(track.centreLine, track.closed, kRingSpacing);
    // Returning before any object is created means a failed build adds nothing to the scene.
    if (!road) {
        engine::log::Error("Track {}: the centre line does not make a road; nothing built", track.mapId);
        return {};
    }
    BuiltTrack built;
    built.root = scene.CreateObject(track.mapId.empty() ? std::string("Track") : track.mapId);
    TrackMaterials materials = TrackMaterials::For(track);

    RoadBuilder strip(*road, track);
    built.roadCollider = strip.Build(*built.root, materials, options.staticLayer);
    BarrierBuilder(*road, track).Build(*built.root, materials, options.staticLayer);
    RoadField field(*road);
    // ground keeps references to strip, field and track, so all three must stay alive until the
    // scenery is built.
    TerrainBuilder ground(*road, strip, field, track);
    ground.Build(*built.root, materials, options.staticLayer);
    if (options.scenery) SceneryBuilder(*road, field, ground, track).Build(*built.root, materials, options.staticLayer);
    TrackObjectsBuilder(*road, track, materials, options).Build(*built.root, built);

    built.centreLine = CentreSamples(*road);
    built.closedLoop = road->Closed();
    built.length = road->Length();
    // finishTrigger is filled in through built by the objects builder, so this must come after it.
    // A route of 3 points gives 4 entries.
    if (!track.airplaneRoute.empty() && built.finishTrigger) {
        built.airplaneRoute.push_back(built.finishTrigger->spawnTransform->GetTransform().Position());
        built.airplaneRoute.insert(built.airplaneRoute.end(), track.airplaneRoute.begin(), track.airplaneRoute.end());
    }
    built.skyColor = track.sky.top;
    built.skyHorizon = track.sky.horizon;
    return built;
}

// Reads nothing but the two colours, so an empty BuiltTrack works too and gives the default sky.
void ApplyTrackSky(const BuiltTrack& track, engine::Camera& camera) {
    camera.clearMode = engine::ClearMode::Sky;
    camera.skyTop = track.skyColor;
    camera.skyHorizon = track.skyHorizon;
    camera.clearColor = glm::vec4(track.skyHorizon, 1.0f);
}

}  // namespace baton
