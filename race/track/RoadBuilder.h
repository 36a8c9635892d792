#pragma once
/// The road strip: one continuous triangle mesh from verge to verge (the lane,
/// kerbs and shoulders share their vertices ring to ring, and a loop closes on its
/// first ring), so a car meets no seam to catch on and no gap to fall through; and
/// its render mesh with a material per surface kind, striped kerbs and markings.
#include <array>
#include <vector>

#include "race/track/RoadFrames.h"
#include "race/track/TrackMaterials.h"

namespace engine {
class GameObject;
class MeshCollider;
}  // namespace engine

namespace baton {

class RoadBuilder {
public:
    static constexpr float kKerbWidth = 1.2f;    ///< metres, outside the lane
    static constexpr float kKerbHeight = 0.08f;  ///< outer edge of a kerb above the lane, metres
    static constexpr float kVergeDrop = 0.6f;    ///< the verge's outer edge below the lane's lowest edge, metres
    static constexpr int kColumns = 7;           ///< vertices across a ring

    RoadBuilder(const RoadFrames& road, const TrackDescription& track);

    /// Creates the "Road" object under `parent` with its renderer and collider.
    engine::MeshCollider* Build(engine::GameObject& parent, const TrackMaterials& materials, int layer) const;
    /// The ring's points across the road, left verge to right verge.
    const std::array<glm::vec3, kColumns>& Ring(std::size_t i) const { return rings_[i]; }
    /// Distance from the centre line to the outer edge of the verge, metres.
    float Reach(std::size_t i) const;

private:
    std::size_t Next(std::size_t i) const { return (i + 1) % rings_.size(); }
    std::size_t Segments() const { return road_.Closed() ? rings_.size() : rings_.size() - 1; }
    bool KerbOn(std::size_t segment, int side) const;
    RoadSurface SurfaceOf(std::size_t segment) const;
    void WriteLane(class MeshWriter& out) const;
    void WriteKerbsAndVerges(class MeshWriter& out) const;
    void WriteMarkings(class MeshWriter& out) const;

    const RoadFrames& road_;
    const TrackDescription& track_;
    std::vector<std::array<glm::vec3, kColumns>> rings_;
    std::vector<std::array<bool, 2>> kerb_;  // per ring: kerb on the left, on the right
};

}  // namespace baton
