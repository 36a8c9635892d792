#include "race/track/TrackPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace baton {

namespace {

// Parameter 0..1 of the point of segment a-b nearest to p, in the horizontal plane.
float NearestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    glm::vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
    float len2 = glm::dot(ab, ab);
    return len2 > 1e-9f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
}

constexpr float kFar = std::numeric_limits<float>::max();

float FlatDistance2(const glm::vec3& a, const glm::vec3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

}  // namespace

TrackPath::TrackPath(std::vector<glm::vec3> points, bool closed) : points_(std::move(points)), closed_(closed) {
    along_.assign(points_.size(), 0.0f);
    span_.assign(points_.size(), 0.0f);
    for (std::size_t i = 0; i < points_.size(); ++i)
        span_[i] = glm::length(points_[(i + 1) % points_.size()] - points_[i]);
    for (std::size_t i = 1; i < points_.size(); ++i) along_[i] = along_[i - 1] + span_[i - 1];
    length_ = along_.empty() ? 0.0f : along_.back();
    if (closed_ && points_.size() > 1) length_ += span_.back();
    if (Empty()) return;
    BuildBlocks();
    BuildStretches();
    for (std::size_t i = 0; i < SegmentCount(); ++i) {
        const glm::vec3 direction = SegmentDirection(i);
        heading_.push_back(std::atan2(direction.x, direction.z));
    }
}

float TrackPath::Wrap(float distance) const {
    if (!closed_ || length_ <= 0.0f) return std::clamp(distance, 0.0f, length_);
    if (distance >= 0.0f && distance < length_) return distance;
    float w = std::fmod(distance, length_);
    return w < 0.0f ? w + length_ : w;
}

std::size_t TrackPath::SegmentAt(float distance) const {
    std::size_t i = 0;
    if (distance >= 0.0f && distance < length_ && !firstIn_.empty()) {
        // The last point at or before `distance`, found from its stretch's first segment.
        i = firstIn_[std::min(static_cast<std::size_t>(distance / stretch_), firstIn_.size() - 1)];
        while (i > 0 && along_[i] > distance) --i;
        while (i + 1 < along_.size() && !(along_[i + 1] > distance)) ++i;
    } else {
        auto it = std::upper_bound(along_.begin(), along_.end(), distance);
        i = it == along_.begin() ? 0 : static_cast<std::size_t>(it - along_.begin()) - 1;
    }
    return std::min(i, SegmentCount() - 1);
}

void TrackPath::BuildStretches() {
    const std::size_t segments = SegmentCount();
    stretch_ = length_ / static_cast<float>(segments);
    if (!(stretch_ > 0.0f)) return;
    firstIn_.resize(segments + 1);
    std::size_t i = 0;
    for (std::size_t k = 0; k <= segments; ++k) {
        const float start = static_cast<float>(k) * stretch_;
        while (i + 1 < along_.size() && !(along_[i + 1] > start)) ++i;
        firstIn_[k] = i;
    }
}

TrackPath::Reach TrackPath::ReachOf(std::size_t segment, const glm::vec3& position, float hint, float window) const {
    const glm::vec3& a = points_[segment];
    const glm::vec3& b = points_[(segment + 1) % points_.size()];
    const float t = NearestOnSegment(a, b, position);
    Reach reach;
    reach.along = along_[segment] + t * span_[segment];
    float gap = std::abs(reach.along - hint);
    if (closed_) gap = std::min(gap, length_ - gap);
    reach.inWindow = !(gap > window);
    if (reach.inWindow) reach.distance2 = FlatDistance2(a + (b - a) * t, position);
    return reach;
}

void TrackPath::BuildBlocks() {
    const std::size_t segments = SegmentCount();
    for (std::size_t first = 0; first < segments; first += kBlock) {
        Box box{kFar, kFar, -kFar, -kFar};
        float extent = 0.0f;
        // The block's segments' points: each segment's start and the last one's end.
        for (std::size_t i = first; i <= std::min(first + kBlock, segments); ++i) {
            const glm::vec3& p = points_[i % points_.size()];
            box.loX = std::min(box.loX, p.x);
            box.loZ = std::min(box.loZ, p.z);
            box.hiX = std::max(box.hiX, p.x);
            box.hiZ = std::max(box.hiZ, p.z);
            extent = std::max({extent, std::abs(p.x), std::abs(p.z)});
        }
        // Room for the rounding of a nearest point worked out on one of the segments.
        const float pad = 0.01f + 1e-5f * extent;
        blocks_.push_back({box.loX - pad, box.loZ - pad, box.hiX + pad, box.hiZ + pad});
    }
    for (std::size_t first = 0; first < blocks_.size(); first += kGroup) {
        Box group = blocks_[first];
        for (std::size_t b = first + 1; b < std::min(first + kGroup, blocks_.size()); ++b) {
            group.loX = std::min(group.loX, blocks_[b].loX);
            group.loZ = std::min(group.loZ, blocks_[b].loZ);
            group.hiX = std::max(group.hiX, blocks_[b].hiX);
            group.hiZ = std::max(group.hiZ, blocks_[b].hiZ);
        }
        groups_.push_back(group);
    }
}

// Squared horizontal distance from `position` to a box, taken a hair short so that rounding can
// never make a point of the box nearer than a bound it lies beyond.
float TrackPath::Apart(const Box& box, const glm::vec3& position) {
    const float dx = std::max({box.loX - position.x, 0.0f, position.x - box.hiX});
    const float dz = std::max({box.loZ - position.z, 0.0f, position.z - box.hiZ});
    return (dx * dx + dz * dz) * 0.99999f;
}

// Whether `segment`, the seen-th of the walk, starts past the window.
bool TrackPath::Beyond(const Search& search, std::size_t seen, std::size_t segment) const {
    return !search.whole && seen > 0 && along_[segment] + search.lap - search.from > 2.0f * search.window;
}

// The walk goes on in runs of what is left of a group, then of a block: a run whose box lies
// beyond the bound is passed over whole, and the walk ends within it when its last segment is
// past the window. A group's box holds its blocks' boxes, so none of a passed group's blocks
// would have been looked at. Each returns whether the walk has ended.
bool TrackPath::WalkGroup(Search& search, std::size_t i, std::size_t seen, std::size_t run) const {
    if (Apart(groups_[i / kGroupSpan], search.position) > search.bound)
        return Beyond(search, seen + run - 1, i + run - 1);
    for (std::size_t done = 0; done < run;) {
        const std::size_t part = std::min(kBlock - (i + done) % kBlock, run - done);
        if (WalkBlock(search, i + done, seen + done, part)) return true;
        done += part;
    }
    return false;
}

bool TrackPath::WalkBlock(Search& search, std::size_t i, std::size_t seen, std::size_t run) const {
    if (Apart(blocks_[i / kBlock], search.position) > search.bound) return Beyond(search, seen + run - 1, i + run - 1);
    for (std::size_t k = 0; k < run; ++k) {
        if (Beyond(search, seen + k, i + k)) return true;
        const bool hinted = i + k == search.hinted;
        search.sawHinted = search.sawHinted || hinted;
        const Reach reach = hinted ? search.hintedReach : ReachOf(i + k, search.position, search.hint, search.window);
        if (reach.inWindow && reach.distance2 < search.best) {
            search.best = reach.distance2;
            search.bestAlong = reach.along;
        }
    }
    return false;
}

std::pair<float, bool> TrackPath::Walk(const glm::vec3& position, float hint, float window, float bound,
                                       std::size_t hinted, const Reach& hintedReach) const {
    const std::size_t segments = SegmentCount();
    // A driver asks every step near where it was: only the segments within the window of the
    // hint are looked at, from the one holding hint - window onwards.
    const bool whole = !(window < 0.5f * length_);
    Search search{position, hint, window, bound, whole ? 0.0f : Wrap(hint - window), hinted, hintedReach, whole};
    std::size_t i = whole ? 0 : SegmentAt(search.from);
    for (std::size_t seen = 0; seen < segments;) {
        if (seen > 0 && i == 0 && closed_) search.lap += length_;
        const std::size_t run = std::min({kGroupSpan - i % kGroupSpan, segments - i, segments - seen});
        if (WalkGroup(search, i, seen, run)) break;
        seen += run;
        i = (i + run) % segments;
    }
    return {search.bestAlong, search.sawHinted};
}

float TrackPath::ProjectNear(const glm::vec3& position, float hint, float window) const {
    if (Empty()) return 0.0f;
    // The driver is nearly always nearest to the line at the hint: how far that segment is bounds
    // how far the nearest point of the window is, and the walk passes over the blocks beyond it.
    // The bound holds only when the walk takes in that segment itself; should it not, the walk
    // is made again without a bound.
    const std::size_t hinted = SegmentAt(Wrap(hint));
    const Reach near = ReachOf(hinted, position, hint, window);
    const auto [along, sawHinted] = Walk(position, hint, window, near.inWindow ? near.distance2 : kFar, hinted, near);
    return Wrap(sawHinted ? along : Walk(position, hint, window, kFar, hinted, near).first);
}

float TrackPath::Project(const glm::vec3& position) const {
    return ProjectNear(position, 0.0f, std::numeric_limits<float>::max());
}

glm::vec3 TrackPath::PointAt(float distance) const {
    if (points_.empty()) return glm::vec3(0.0f);
    if (points_.size() == 1) return points_[0];
    float s = Wrap(distance);
    std::size_t i = SegmentAt(s);
    const glm::vec3& a = points_[i];
    const glm::vec3& b = points_[(i + 1) % points_.size()];
    const float span = span_[i];
    return span > 1e-6f ? a + (b - a) * std::clamp((s - along_[i]) / span, 0.0f, 1.0f) : a;
}

glm::vec3 TrackPath::SegmentDirection(std::size_t segment) const {
    const float len = span_[segment];
    return len > 1e-6f ? (points_[(segment + 1) % points_.size()] - points_[segment]) / len : glm::vec3(0, 0, 1);
}

glm::vec3 TrackPath::DirectionAt(float distance) const {
    if (Empty()) return glm::vec3(0, 0, 1);
    return SegmentDirection(SegmentAt(Wrap(distance)));
}

float TrackPath::HeadingAt(float distance) const {
    if (Empty()) return 0.0f;
    return heading_[SegmentAt(Wrap(distance))];
}

}  // namespace baton
