/*
 * Turns a list of control points into evenly spaced road frames and answers questions about any
 * distance along them. Sample rejects unusable lines, lets DenseCurve trace the curve finely, adds
 * up its length and then walks it in equal steps, with FrameAt building the axes at each stop. The
 * queries find a frame by dividing a distance by the spacing, so the frames, the length and the
 * spacing have to be changed together.
 */
#include "race/track/RoadFrames.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace baton {

namespace {

constexpr int kSubsteps = 48;  // per control-point segment when measuring the curve
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

struct CurvePoint {
    glm::vec3 position;
    float width;
    float banking;
};

// Centripetal Catmull-Rom between p1 and p2 (Barry-Goldman pyramid).
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t) {
    // The square root of the chord length is what makes the curve centripetal. The floor keeps
    // neighbouring knots apart, since mix divides by their difference.
    auto knot = [](float ti, const glm::vec3& a, const glm::vec3& b) {
        return ti + std::sqrt(std::max(glm::length(b - a), 1e-4f));
    };
    float t0 = 0.0f, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    float u = t1 + (t2 - t1) * t;
    auto mix = [](const glm::vec3& a, const glm::vec3& b, float ta, float tb, float x) {
        return a * ((tb - x) / (tb - ta)) + b * ((x - ta) / (tb - ta));
    };
    glm::vec3 a1 = mix(p0, p1, t0, t1, u), a2 = mix(p1, p2, t1, t2, u), a3 = mix(p2, p3, t2, t3, u);
    glm::vec3 b1 = mix(a1, a2, t0, t2, u), b2 = mix(a2, a3, t1, t3, u);
    return mix(b1, b2, t1, t2, u);
}

// Smoothstep between two values, flat at both ends so width and banking change without a kink at a
// control point. From 6 to 10 at t = 0.25, s is 0.156 and the result 6.625.
float Ease(float a, float b, float t) {
    float s = t * t * (3.0f - 2.0f * t);
    return a + (b - a) * s;
}

// The curve densely sampled, with the eased width and banking at each sample.
std::vector<CurvePoint> DenseCurve(const std::vector<TrackControlPoint>& points, bool closed) {
    int n = static_cast<int>(points.size());
    auto at = [&](int i) -> const TrackControlPoint& {
        // The double modulo also brings negative indices into range: with five points, -1 becomes
        // 4.
        if (closed) return points[((i % n) + n) % n];
        return points[std::clamp(i, 0, n - 1)];
    };
    // The first segment asks for point -1 and the last for point n. Mirroring the neighbour
    // through the end point gives them a position: ends at 0 and 10 yield -10.
    auto ghost = [&](int i) {  // an open line's ends continue straight on
        if (closed || (i >= 0 && i < n)) return at(i).position;
        return i < 0 ? 2.0f * points[0].position - points[1].position
                     : 2.0f * points[n - 1].position - points[n - 2].position;
    };
    int segments = closed ? n : n - 1;
    std::vector<CurvePoint> dense;
    for (int s = 0; s < segments; ++s) {
        for (int k = 0; k < kSubsteps; ++k) {
            float t = static_cast<float>(k) / kSubsteps;
            glm::vec3 p = CatmullRom(ghost(s - 1), ghost(s), ghost(s + 1), ghost(s + 2), t);
            dense.push_back({p, Ease(at(s).width, at(s + 1).width, t), Ease(at(s).banking, at(s + 1).banking, t)});
        }
    }
    const TrackControlPoint& last = closed ? points[0] : points[n - 1];
    // Each segment stops one substep short of its end, so the final point is added here. On a loop
    // it is the first point again, which brings the way back to the start into the measured
    // length.
    dense.push_back({last.position, last.width, last.banking});
    return dense;
}

RoadFrame FrameAt(const glm::vec3& centre, const glm::vec3& direction, float width, float banking, float along) {
    RoadFrame f;
    f.centre = centre;
    f.forward = glm::normalize(direction);
    // With forward along +z this gives +x, so right is on the driver's right hand.
    glm::vec3 flat = glm::normalize(glm::cross(kUp, f.forward));  // horizontal right
    float b = glm::radians(banking);
    // Positive banking lowers the right edge: 10 degrees on a level road with a 6 m half width
    // drops it by about 1.04 m.
    f.right = glm::normalize(flat * std::cos(b) - kUp * std::sin(b));
    f.up = glm::normalize(glm::cross(f.forward, f.right));
    // On a slope that is also banked, right is no longer square to the direction passed in, so
    // forward is rebuilt from the other two axes.
    f.forward = glm::normalize(glm::cross(f.right, f.up));
    f.halfWidth = width * 0.5f;
    f.along = along;
    return f;
}

// Neighbouring points must be at least 0.5 m apart. The pair of last and first point counts only
// on a loop, where a segment joins them.
bool Degenerate(const std::vector<TrackControlPoint>& points, bool closed) {
    if (points.size() < 4) return true;
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::size_t next = (i + 1) % points.size();
        if (!closed && next == 0) break;
        if (glm::length(points[next].position - points[i].position) < 0.5f) return true;
    }
    return false;
}

}  // namespace

glm::quat RoadFrame::Rotation(float turnDegrees) const {
    // The columns map local x, y and z to right, up and forward. The turn is multiplied on the
    // right, so it goes around the road's own normal rather than world up.
    glm::mat3 basis(right, up, forward);
    glm::quat base = glm::normalize(glm::quat_cast(basis));
    return base * glm::angleAxis(glm::radians(turnDegrees), glm::vec3(0, 1, 0));
}

std::optional<RoadFrames> RoadFrames::Sample(const std::vector<TrackControlPoint>& points, bool closed, float spacing) {
    if (Degenerate(points, closed)) return std::nullopt;
    std::vector<CurvePoint> dense = DenseCurve(points, closed);
    std::vector<float> along(dense.size(), 0.0f);
    for (std::size_t i = 1; i < dense.size(); ++i)
        along[i] = along[i - 1] + glm::length(dense[i].position - dense[i - 1].position);
    float length = along.back();
    if (length < spacing * 4.0f) return std::nullopt;

    RoadFrames road;
    road.closed_ = closed;
    road.length_ = length;
    // The count is rounded and the spacing then stretched to fit: 100.6 m at 2 m gives 50 steps of
    // 2.012 m. At and FramesIn depend on this adjusted value, not on the requested one.
    int count = std::max(4, static_cast<int>(std::round(length / spacing)));
    road.spacing_ = length / count;
    // A loop gets no frame at its full length because that place is frame 0; an open line needs
    // one for its end.
    int rings = closed ? count : count + 1;
    std::size_t j = 0;
    for (int r = 0; r < rings; ++r) {
        // The limit keeps rounding from carrying the last ring past the end. Since s only grows, j
        // never has to move back and one pass over the dense curve is enough.
        float s = std::min(r * road.spacing_, length);
        while (j + 2 < dense.size() && along[j + 1] < s) ++j;
        float span = std::max(along[j + 1] - along[j], 1e-6f);
        float t = std::clamp((s - along[j]) / span, 0.0f, 1.0f);
        const CurvePoint& a = dense[j];
        const CurvePoint& b = dense[j + 1];
        glm::vec3 centre = glm::mix(a.position, b.position, t);
        road.frames_.push_back(FrameAt(centre, b.position - a.position, glm::mix(a.width, b.width, t),
                                       glm::mix(a.banking, b.banking, t), s));
    }
    return road;
}

float RoadFrames::Wrap(float along) const {
    if (!closed_) return std::clamp(along, 0.0f, length_);
    // fmod keeps the sign of its input, so on a 400 m loop -10 stays -10 and needs one length
    // added to become 390.
    float w = std::fmod(along, length_);
    return w < 0.0f ? w + length_ : w;
}

bool RoadFrames::InSpan(const TrackSpan& span, float along) const {
    // A span with from above to runs over the start: 380 to 20 holds both 390 and 10 on a loop,
    // and nothing on an open line. The distance is compared as given, without wrapping.
    if (span.from <= span.to) return along >= span.from && along <= span.to;
    return closed_ && (along >= span.from || along <= span.to);
}

std::vector<std::size_t> RoadFrames::FramesIn(const TrackSpan& span) const {
    std::vector<std::size_t> inside;
    std::size_t count = frames_.size();
    std::size_t first = static_cast<std::size_t>(std::ceil(Wrap(span.from) / spacing_ - 1e-3f));
    // The walk starts at the span's beginning and ends at the first frame outside it, which keeps
    // driving order. On a loop the modulo carries it from the last frame to frame 0.
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t i = (first + k) % count;
        if (!closed_ && i < first) break;
        if (!InSpan(span, frames_[i].along)) break;
        inside.push_back(i);
    }
    return inside;
}

RoadFrame RoadFrames::At(float along) const {
    float s = Wrap(along);
    std::size_t count = frames_.size();
    // An open line stops at the last pair of frames, so its very end is reached with t = 1. A loop
    // may start from the last frame, which is then paired with frame 0.
    std::size_t i = std::min(static_cast<std::size_t>(s / spacing_), closed_ ? count - 1 : count - 2);
    const RoadFrame& a = frames_[i];
    const RoadFrame& b = frames_[(i + 1) % count];
    // Dividing by the spacing instead of the difference in along matters on a loop, where the next
    // frame's along falls back to 0.
    float t = std::clamp((s - a.along) / spacing_, 0.0f, 1.0f);
    RoadFrame f;
    f.centre = glm::mix(a.centre, b.centre, t);
    f.forward = glm::normalize(glm::mix(a.forward, b.forward, t));
    f.right = glm::normalize(glm::mix(a.right, b.right, t));
    // Blended axes are no longer exactly square to each other, so up and forward are rebuilt
    // around right.
    f.up = glm::normalize(glm::cross(f.forward, f.right));
    f.forward = glm::normalize(glm::cross(f.right, f.up));
    f.halfWidth = glm::mix(a.halfWidth, b.halfWidth, t);
    f.along = s;
    return f;
}

glm::vec3 RoadFrames::PositionOf(const TrackPlacement& place) const {
    // Offset and height follow the banked surface, so height is not purely vertical on a banked or
    // sloping road.
    return At(place.at).Point(place.offset, place.height);
}

glm::quat RoadFrames::RotationOf(const TrackPlacement& place) const { return At(place.at).Rotation(place.turn); }

}  // namespace baton
