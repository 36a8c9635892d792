#include "race/bots/RacingLine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace baton {

namespace {

/// Samples before and after a point that its bend is judged over (about 10 m each way).
constexpr int kBendReach = 5;
/// Samples each way the shift is eased over (about 30 m each way).
constexpr int kEase = 15;
/// Metres of shift per radian per metre of bend (before easing): a bend of 30 m radius or
/// tighter asks for the whole shift.
constexpr float kShiftPerCurvature = 75.0f;

struct Sampled {
    const std::vector<glm::vec3>& points;
    bool closed;

    int Count() const { return int(points.size()); }
    /// The sample `i` (wrapping on a loop, held at the ends otherwise).
    const glm::vec3& At(int i) const {
        const int n = Count();
        return points[std::size_t(closed ? ((i % n) + n) % n : std::clamp(i, 0, n - 1))];
    }
    /// Signed curvature at sample `i`, radians per metre; positive bends right (x right, z forward).
    float Curvature(int i) const {
        const glm::vec3 in = At(i) - At(i - kBendReach);
        const glm::vec3 out = At(i + kBendReach) - At(i);
        const float length = glm::length(glm::vec2(in.x, in.z)) + glm::length(glm::vec2(out.x, out.z));
        if (length < 1e-3f) return 0.0f;
        const float turn = std::remainder(std::atan2(out.x, out.z) - std::atan2(in.x, in.z), 6.28318531f);
        return 2.0f * turn / length;
    }
    /// Horizontal right-hand side of the road at sample `i`.
    glm::vec3 Right(int i) const {
        const glm::vec3 d = At(i + 1) - At(i - 1);
        const glm::vec3 flat(d.z, 0.0f, -d.x);
        const float length = glm::length(flat);
        return length > 1e-5f ? flat / length : glm::vec3(0.0f);
    }
};

}  // namespace

TrackPath RacingLineOf(const std::vector<glm::vec3>& centre, bool closed, float maxShift) {
    if (centre.size() < 3) return TrackPath(centre, closed);
    const Sampled road{centre, closed};
    const int n = road.Count();
    // Toward the inside of the bend: right on a right-hand bend.
    std::vector<float> apex(static_cast<std::size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i)
        apex[std::size_t(i)] = std::clamp(road.Curvature(i) * kShiftPerCurvature, -maxShift, maxShift);
    std::vector<glm::vec3> line(centre);
    for (int i = 0; i < n; ++i) {
        float sum = 0.0f;
        int count = 0;
        for (int j = i - kEase; j <= i + kEase; ++j) {
            if (!closed && (j < 0 || j >= n)) continue;
            sum += apex[std::size_t(((j % n) + n) % n)];
            ++count;
        }
        line[std::size_t(i)] += road.Right(i) * (sum / float(count));
    }
    return TrackPath(std::move(line), closed);
}

}  // namespace baton
