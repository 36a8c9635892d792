#pragma once
/// A sampled centre line that a scripted driver or a bot follows: where on it a
/// point lies, and the point a given distance further along in the driving
/// direction (wrapping round on a loop, stopping at the end otherwise).
#include <cstddef>
#include <limits>
#include <utility>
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
    /// Heading of DirectionAt(distance) in the horizontal plane, radians from +z towards +x.
    float HeadingAt(float distance) const;

private:
    /// Bounds in the horizontal plane of kBlock consecutive segments, a little wider than they
    /// are: a search passes over a whole block at once when all of it lies too far away.
    struct Box {
        float loX, loZ, hiX, hiZ;
    };
    static constexpr std::size_t kBlock = 4;
    /// Blocks go in groups of kGroup, bounded by the union of their boxes: most of a window lies
    /// far from the driver, and a group is passed over at the cost of one block.
    static constexpr std::size_t kGroup = 4;
    static constexpr std::size_t kGroupSpan = kBlock * kGroup;
    /// Where the point of a segment nearest to a position lies and how far it is from it.
    struct Reach {
        float along = 0.0f;
        float distance2 = 0.0f;  // horizontal, squared; only worked out within the window
        bool inWindow = false;
    };
    /// One walk over a window: what it looks for, how far it has gone, the best point so far.
    struct Search {
        const glm::vec3& position;
        float hint, window, bound, from;
        std::size_t hinted;
        const Reach& hintedReach;  // worked out before the walk, which meets it again
        bool whole;
        float lap = 0.0f;  // a closed line's length once the walk has gone past its end
        float best = std::numeric_limits<float>::max();
        float bestAlong = 0.0f;
        bool sawHinted = false;
    };

    float Wrap(float distance) const;
    std::size_t SegmentAt(float distance) const;
    std::size_t SegmentCount() const { return closed_ ? points_.size() : points_.size() - 1; }
    void BuildBlocks();
    void BuildStretches();
    glm::vec3 SegmentDirection(std::size_t segment) const;
    Reach ReachOf(std::size_t segment, const glm::vec3& position, float hint, float window) const;
    static float Apart(const Box& box, const glm::vec3& position);
    bool Beyond(const Search& search, std::size_t seen, std::size_t segment) const;
    bool WalkGroup(Search& search, std::size_t i, std::size_t seen, std::size_t run) const;
    bool WalkBlock(Search& search, std::size_t i, std::size_t seen, std::size_t run) const;
    /// The nearest point within the window, from a walk over the window's segments that passes
    /// over the blocks further than `bound` (squared metres); whether it looked at `hinted`,
    /// whose reach is `hintedReach`.
    std::pair<float, bool> Walk(const glm::vec3& position, float hint, float window, float bound, std::size_t hinted,
                                const Reach& hintedReach) const;

    std::vector<glm::vec3> points_;
    std::vector<float> along_;    // distance of each point from the first, metres
    std::vector<float> span_;     // length of the segment from each point to the next, metres
    std::vector<float> heading_;  // of each segment, worked out once: bots ask for dozens a step
    std::vector<Box> blocks_;     // of segments 0..kBlock-1, kBlock..2*kBlock-1, ...
    std::vector<Box> groups_;     // of blocks 0..kGroup-1, kGroup..2*kGroup-1, ...
    /// The segment holding the start of each stretch of `stretch_` metres (a segment's mean
    /// length): where the search for a distance's segment starts, a step or two from the end.
    std::vector<std::size_t> firstIn_;
    float stretch_ = 0.0f;
    bool closed_ = false;
    float length_ = 0.0f;
};

}  // namespace baton
