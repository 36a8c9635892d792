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
}

float TrackPath::Wrap(float distance) const {
    if (!closed_ || length_ <= 0.0f) return std::clamp(distance, 0.0f, length_);
    if (distance >= 0.0f && distance < length_) return distance;
    float w = std::fmod(distance, length_);
    return w < 0.0f ? w + length_ : w;
}

std::size_t TrackPath::SegmentAt(float distance) const {
    auto it = std::upper_bound(along_.begin(), along_.end(), distance);
    std::size_t i = it == along_.begin() ? 0 : static_cast<std::size_t>(it - along_.begin()) - 1;
    std::size_t last = closed_ ? points_.size() - 1 : points_.size() - 2;
    return std::min(i, last);
}

float TrackPath::ProjectNear(const glm::vec3& position, float hint, float window) const {
    if (Empty()) return 0.0f;
    const std::size_t segments = closed_ ? points_.size() : points_.size() - 1;
    float best = std::numeric_limits<float>::max();
    float bestAlong = 0.0f;
    auto consider = [&](std::size_t i) {
        const glm::vec3& a = points_[i];
        const glm::vec3& b = points_[(i + 1) % points_.size()];
        float t = NearestOnSegment(a, b, position);
        float s = along_[i] + t * span_[i];
        float gap = std::abs(s - hint);
        if (closed_) gap = std::min(gap, length_ - gap);
        if (gap > window) return;
        float d = FlatDistance2(a + (b - a) * t, position);
        if (d < best) {
            best = d;
            bestAlong = s;
        }
    };
    // A driver asks every step near where it was: only the segments within the window of the
    // hint are looked at, from the one holding hint - window onwards.
    if (!(window < 0.5f * length_)) {
        for (std::size_t i = 0; i < segments; ++i) consider(i);
        return Wrap(bestAlong);
    }
    const float from = Wrap(hint - window);
    std::size_t i = SegmentAt(from);
    float lap = 0.0f;  // a closed line's length once the walk has gone past its end
    for (std::size_t seen = 0; seen < segments; ++seen, i = (i + 1) % segments) {
        if (seen > 0 && i == 0 && closed_) lap += length_;
        if (seen > 0 && along_[i] + lap - from > 2.0f * window) break;
        consider(i);
    }
    return Wrap(bestAlong);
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

glm::vec3 TrackPath::DirectionAt(float distance) const {
    if (Empty()) return glm::vec3(0, 0, 1);
    std::size_t i = SegmentAt(Wrap(distance));
    const float len = span_[i];
    return len > 1e-6f ? (points_[(i + 1) % points_.size()] - points_[i]) / len : glm::vec3(0, 0, 1);
}

}  // namespace baton
