#pragma once
/// The road's centre line as evenly spaced frames: a smooth curve (centripetal
/// Catmull-Rom, which never loops or overshoots between close points) through the
/// control points, with width and banking eased between them. Every builder of the
/// track (road, barriers, ground, gates, scenery) reads the road through these frames.
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "race/track/TrackDescription.h"

namespace baton {

/// The road at one distance along the centre line. All vectors are unit length.
struct RoadFrame {
    glm::vec3 centre{0.0f};      ///< on the road surface, world metres
    glm::vec3 forward{0, 0, 1};  ///< driving direction, along the slope
    glm::vec3 right{1, 0, 0};    ///< across the road surface, banked
    glm::vec3 up{0, 1, 0};       ///< road surface normal
    float halfWidth = 6.0f;      ///< metres
    float along = 0.0f;          ///< metres from the first control point

    /// A point `offset` metres right of the centre and `height` above the surface.
    glm::vec3 Point(float offset, float height = 0.0f) const { return centre + right * offset + up * height; }
    /// Rotation whose forward is the driving direction turned by `turnDegrees` to the right.
    glm::quat Rotation(float turnDegrees = 0.0f) const;
};

class RoadFrames {
public:
    /// Frames about `spacing` metres apart; nothing when the line has fewer than
    /// four points, a point repeats the one before it, or the curve has no length.
    static std::optional<RoadFrames> Sample(const std::vector<TrackControlPoint>& points, bool closed,
                                            float spacing = 2.0f);

    const std::vector<RoadFrame>& Frames() const { return frames_; }
    bool Closed() const { return closed_; }
    /// Metres; a loop includes the way from the last frame back to the first.
    float Length() const { return length_; }
    /// The road at `along` metres, interpolated between frames (wrapped on a loop, clamped otherwise).
    RoadFrame At(float along) const;
    /// World position and rotation of a placement.
    glm::vec3 PositionOf(const TrackPlacement& place) const;
    glm::quat RotationOf(const TrackPlacement& place) const;
    /// `along` brought into 0 .. Length (wrapped on a loop, clamped otherwise).
    float Wrap(float along) const;
    /// Whether `along` lies in the span (a loop's span may run over the start).
    bool InSpan(const TrackSpan& span, float along) const;
    /// Indices of the frames inside the span, in driving order (over the start on a loop).
    std::vector<std::size_t> FramesIn(const TrackSpan& span) const;

private:
    std::vector<RoadFrame> frames_;
    bool closed_ = true;
    float length_ = 0.0f;
    float spacing_ = 2.0f;
};

}  // namespace baton
