#pragma once
/// The scene nodes a race needs on the road: the eight spawn points, the start
/// and finish gates (trigger, spawn node, a visible arch), checkpoints, push and
/// drag zones, flags, rotating pushers and the exit, each carrying its track
/// component set up as a designer would set it.
#include "race/track/RoadFrames.h"
#include "race/track/TrackBuilder.h"
#include "race/track/TrackMaterials.h"
#include "vehicles/track/FinishMode.h"

namespace baton {

class TrackObjectsBuilder {
public:
    /// Trigger volumes reach this far below the road surface, metres.
    static constexpr float kTriggerFooting = 1.0f;

    TrackObjectsBuilder(const RoadFrames& road, const TrackDescription& track, const TrackMaterials& materials,
                        const TrackBuildOptions& options);
    /// Creates everything under `parent` and records it in `built`.
    void Build(engine::GameObject& parent, BuiltTrack& built) const;

private:
    engine::GameObject* Node(engine::GameObject& parent, const std::string& name, const TrackPlacement& place) const;
    /// A trigger box across the road at `place`, `height` tall, `depth` long.
    engine::GameObject* CrossingTrigger(engine::GameObject& parent, const std::string& name,
                                        const TrackPlacement& place, float height, float depth) const;
    FinishTrigger* Gate(engine::GameObject& parent, const std::string& name, const TrackGate& gate,
                        FinishMode mode) const;
    void Arch(engine::GameObject& gate, float halfWidth, bool chequered) const;
    engine::GameObject* ZoneNode(engine::GameObject& parent, const std::string& name, const TrackPlacement& place,
                                 const glm::vec3& size, const std::shared_ptr<engine::Material>& pad) const;
    /// One zone node with its component per description.
    template <class ZoneType, class Description>
    void Zones(engine::GameObject& parent, const std::string& name, const std::vector<Description>& zones,
               const std::shared_ptr<engine::Material>& pad, std::vector<ZoneType*>& built) const;
    FlagTrigger* Flag(engine::GameObject& parent, const FlagDescription& flag, int index) const;
    CollisionPusher* Pusher(engine::GameObject& parent, const PusherDescription& pusher, int index) const;

    const RoadFrames& road_;
    const TrackDescription& track_;
    const TrackMaterials& materials_;
    const TrackBuildOptions& options_;
};

}  // namespace baton
