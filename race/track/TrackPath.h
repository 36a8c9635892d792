#pragma once
/// A sampled centre line that a scripted driver or a bot follows: where on it a
/// point lies, and the point a given distance further along in the driving
/// direction (wrapping round on a loop, stopping at the end otherwise).
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

namespace baton {

class TrackPath {
public:
    TrackPath() = default;
    TrackPath(std::vector<glm::vec3> points, bool closed);

    const std::vector<glm::vec3>& Points() const { return points_; }
    bool Closed() const { return closed_; }
    bool Empty() const { return points_.size() < 2; }
    /// Length of the line, metres (a loop includes the segment back to its first point).
    float Length() const { return length_; }

    /// Distance along the line of the point of the line nearest to `position`
    /// (measured in the horizontal plane), metres.
    float Project(const glm::vec3& position) const;
    /// Distance along the line of the nearest point whose distance along lies within
    /// `window` metres of `hint`: tracking a driver without jumping to a
    /// neighbouring stretch of road that passes close by.
    float ProjectNear(const glm::vec3& position, float hint, float window) const;
    /// The point at `distance` metres along the line.
    glm::vec3 PointAt(float distance) const;
    /// Unit driving direction at `distance` metres along the line.
    glm::vec3 DirectionAt(float distance) const;

private:
    float Wrap(float distance) const;
    std::size_t SegmentAt(float distance) const;

    std::vector<glm::vec3> points_;
    std::vector<float> along_;  // distance of each point from the first, metres
    std::vector<float> span_;   // length of the segment from each point to the next, metres
    bool closed_ = false;
    float length_ = 0.0f;
};

}  // namespace baton
