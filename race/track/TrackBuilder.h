#pragma once
/// Turns a track description into a scene: the road (render mesh and one continuous
/// triangle-mesh collider with kerbs), barriers, the ground and water, scenery, the
/// spawn points, the start and finish triggers with their spawn nodes, checkpoints
/// and the track objects (push and drag zones, flags, rotating pushers, the exit).
/// Everything is created under one root object named after the map; the scene owns it.
/// Meshes and materials are plain data, so the builder works headless (no GL) as well.
#include <vector>

#include <glm/vec3.hpp>

#include "race/track/TrackDescription.h"

namespace engine {
class Camera;
class GameObject;
class MeshCollider;
class Scene;
}  // namespace engine

namespace baton {

class CheckpointTrigger;
class CollisionPusher;
class DragZone;
class ExitController;
class FinishTrigger;
class FlagTrigger;
class PushZone;

struct TrackBuildOptions {
    /// Physics layer of the road, barriers, ground and scenery colliders.
    int staticLayer = 0;
    /// Physics layer of the trigger volumes (gates, checkpoints, zones, flags).
    int triggerLayer = 0;
    /// Trees, buildings and rocks; off for a lighter scene (benchmarks).
    bool scenery = true;
};

/// What BuildTrack made. Pointers are owned by the scene and live as long as the root.
struct BuiltTrack {
    engine::GameObject* root = nullptr;
    /// One per room slot (8), on the road facing the driving direction.
    std::vector<engine::GameObject*> spawnPoints;
    FinishTrigger* startTrigger = nullptr;   ///< mode Start, spawnTransform set
    FinishTrigger* finishTrigger = nullptr;  ///< mode Finish, spawnTransform set
    std::vector<CheckpointTrigger*> checkpoints;
    std::vector<PushZone*> pushZones;
    std::vector<DragZone*> dragZones;
    std::vector<FlagTrigger*> flags;
    std::vector<CollisionPusher*> pushers;
    ExitController* exitController = nullptr;
    engine::MeshCollider* roadCollider = nullptr;
    /// The road's centre line sampled about every 2 m, on the road surface, in the
    /// driving direction from the first control point (for bots and scripted drivers).
    std::vector<glm::vec3> centreLine;
    /// The centre line is a loop: its last sample leads back to its first.
    bool closedLoop = true;
    /// Length of the centre line, metres.
    float length = 0.0f;
    /// Points an airplane follows from the finish back to the start, beginning at the finish
    /// trigger's spawn node (where it appears); empty unless the map has an airplane route.
    std::vector<glm::vec3> airplaneRoute;
    glm::vec3 skyColor{0.33f, 0.55f, 0.85f};    ///< RGB 0..1, top of the sky
    glm::vec3 skyHorizon{0.80f, 0.87f, 0.93f};  ///< RGB 0..1, at the horizon

    /// True when the track was built (a root, 8 spawn points and both gates).
    bool Valid() const;
};

/// Builds the track into `scene`. The description is expected to have passed
/// LoadTrackDescription's checks; a description without a usable centre line logs an
/// error and gives an empty (invalid) BuiltTrack.
BuiltTrack BuildTrack(engine::Scene& scene, const TrackDescription& track, const TrackBuildOptions& options = {});

/// Gives a camera the track's sky colours.
void ApplyTrackSky(const BuiltTrack& track, engine::Camera& camera);

}  // namespace baton
