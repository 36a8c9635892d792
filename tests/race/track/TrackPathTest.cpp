// The scripted drivers' projection onto a path: the windowed search near a hint finds what a
// search of the whole path finds within that window, on closed loops and open roads alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "race/track/TrackPath.h"

namespace baton {
namespace {

// A wobbly loop of 200 points, about 1.3 km round, and the same points as an open road.
std::vector<glm::vec3> Loop() {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 200; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 200.0f;
        const float r = 200.0f + 15.0f * std::sin(5.0f * a);
        points.emplace_back(r * std::cos(a), 0.0f, r * std::sin(a));
    }
    return points;
}

// The whole-path answer restricted to the window, for comparison.
float BruteForce(const TrackPath& path, const glm::vec3& p, float hint, float window) {
    float best = 1e30f, bestAlong = 0.0f;
    for (float s = 0.0f; s < path.Length(); s += 0.05f) {
        float gap = std::abs(s - hint);
        if (path.Closed()) gap = std::min(gap, path.Length() - gap);
        if (gap > window) continue;
        const glm::vec3 q = path.PointAt(s);
        const float d = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
        if (d < best) best = d, bestAlong = s;
    }
    return bestAlong;
}

TEST(TrackPath, TheWindowedProjectionMatchesASearchOfTheWholePath) {
    for (bool closed : {true, false}) {
        const TrackPath path(Loop(), closed);
        for (float hint = 0.0f; hint < path.Length(); hint += 37.0f) {
            // A car a few metres off the line, a little ahead of where it was last step.
            const glm::vec3 p = path.PointAt(hint + 6.0f) + glm::vec3(3.0f, 0.0f, -2.0f);
            const float found = path.ProjectNear(p, hint, 40.0f);
            const float expected = BruteForce(path, p, hint, 40.0f);
            float gap = std::abs(found - expected);
            if (closed) gap = std::min(gap, path.Length() - gap);
            EXPECT_LT(gap, 0.2f) << (closed ? "closed" : "open") << " hint " << hint;
        }
    }
}

// The path's searches done the plain way: a binary search for a distance's segment, and a walk
// over every segment of the window for the nearest point. Point for point what the path must
// find however it narrows its searches down.
class PlainSearch {
public:
    explicit PlainSearch(const TrackPath& path)
        : path_(path), points_(path.Points()), segments_(path.Closed() ? points_.size() : points_.size() - 1) {
        along_.assign(points_.size(), 0.0f);
        for (std::size_t i = 1; i < points_.size(); ++i)
            along_[i] = along_[i - 1] + glm::length(points_[i] - points_[i - 1]);
    }

    const std::vector<float>& Along() const { return along_; }

    float Wrap(float s) const {
        if (!path_.Closed()) return std::clamp(s, 0.0f, path_.Length());
        if (s >= 0.0f && s < path_.Length()) return s;
        const float w = std::fmod(s, path_.Length());
        return w < 0.0f ? w + path_.Length() : w;
    }

    std::size_t SegmentAt(float s) const {
        const auto it = std::upper_bound(along_.begin(), along_.end(), s);
        const std::size_t i = it == along_.begin() ? 0 : std::size_t(it - along_.begin()) - 1;
        return std::min(i, segments_ - 1);
    }

    glm::vec3 DirectionAt(float s) const {
        const std::size_t i = SegmentAt(Wrap(s));
        const glm::vec3 d = points_[(i + 1) % points_.size()] - points_[i];
        const float length = glm::length(d);
        return length > 1e-6f ? d / length : glm::vec3(0, 0, 1);
    }

    float ProjectNear(const glm::vec3& p, float hint, float window) const {
        float best = std::numeric_limits<float>::max(), bestAlong = 0.0f;
        auto consider = [&](std::size_t i) {
            const glm::vec3 &a = points_[i], &b = points_[(i + 1) % points_.size()];
            const glm::vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
            const float len2 = glm::dot(ab, ab);
            const float t = len2 > 1e-9f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
            const float s = along_[i] + t * glm::length(b - a);
            float gap = std::abs(s - hint);
            if (path_.Closed()) gap = std::min(gap, path_.Length() - gap);
            if (gap > window) return;
            const glm::vec3 q = a + (b - a) * t;
            const float d = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
            if (d < best) best = d, bestAlong = s;
        };
        const bool whole = !(window < 0.5f * path_.Length());
        const float from = whole ? 0.0f : Wrap(hint - window);
        std::size_t i = whole ? 0 : SegmentAt(from);
        float lap = 0.0f;
        for (std::size_t seen = 0; seen < segments_; ++seen, i = (i + 1) % segments_) {
            if (seen > 0 && i == 0 && path_.Closed()) lap += path_.Length();
            if (!whole && seen > 0 && along_[i] + lap - from > 2.0f * window) break;
            consider(i);
        }
        return Wrap(bestAlong);
    }

private:
    const TrackPath& path_;
    const std::vector<glm::vec3>& points_;
    std::size_t segments_;
    std::vector<float> along_;
};

// A road of `count` points about 2 m apart that wanders, or keeps turning hard enough to come
// back alongside itself a few metres off (hairpins and spirals).
std::vector<glm::vec3> RandomRoad(std::mt19937& random, int count, float maxTurn) {
    std::uniform_real_distribution<float> step(0.5f, 3.0f), turn(-maxTurn, maxTurn), rise(-0.3f, 0.3f);
    std::vector<glm::vec3> points{glm::vec3(0.0f)};
    float heading = 0.0f, bend = 0.0f;
    for (int i = 1; i < count; ++i) {
        bend = 0.8f * bend + turn(random);
        heading += bend;
        const float s = i % 37 == 0 ? 0.0f : step(random);  // now and then a point twice
        points.push_back(points.back() + glm::vec3(s * std::sin(heading), rise(random), s * std::cos(heading)));
    }
    return points;
}

// Out 60 m, round a bend of 3 m radius and back alongside, 6 m off the way out.
std::vector<glm::vec3> Hairpin() {
    std::vector<glm::vec3> points;
    for (float z = 0.0f; z < 60.0f; z += 2.0f) points.emplace_back(0.0f, 0.0f, z);
    for (int k = 0; k <= 8; ++k) {
        const float a = 3.14159265f * float(k) / 8.0f;
        points.emplace_back(3.0f - 3.0f * std::cos(a), 0.0f, 60.0f + 3.0f * std::sin(a));
    }
    for (float z = 58.0f; z >= 0.0f; z -= 2.0f) points.emplace_back(6.0f, 0.0f, z);
    return points;
}

// However the path narrows its searches down, it finds the very segment and point (to the bit)
// that the plain searches find: on wandering and tightly wound roads, open and closed, a hairpin
// whose other leg lies nearer than the window allows, and for cars near the line, far off it
// and anywhere around.
TEST(TrackPath, TheNarrowedSearchesFindWhatPlainSearchesFind) {
    std::mt19937 random(7);
    std::vector<std::vector<glm::vec3>> roads{Hairpin(), Loop()};
    for (float maxTurn : {0.02f, 0.15f, 0.5f}) roads.push_back(RandomRoad(random, 400, maxTurn));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f), off(-1.0f, 1.0f);
    for (const std::vector<glm::vec3>& road : roads) {
        for (bool closed : {false, true}) {
            const TrackPath path(road, closed);
            const PlainSearch plain(path);
            auto expectSameSegment = [&](float s) {
                const glm::vec3 direction = plain.DirectionAt(s);
                ASSERT_EQ(path.DirectionAt(s), direction) << s;
                ASSERT_EQ(path.HeadingAt(s), std::atan2(direction.x, direction.z)) << s;
            };
            for (float s : plain.Along()) expectSameSegment(s);
            for (int k = 0; k < 2000; ++k) {
                const float hint = (unit(random) * 1.2f - 0.1f) * path.Length();
                const float reach = k % 4 == 0 ? 80.0f : 8.0f;
                const glm::vec3 p = path.PointAt(hint + 10.0f * off(random)) +
                                    glm::vec3(reach * off(random), 0.0f, reach * off(random));
                const float window = k % 10 == 0 ? path.Length() : (k % 2 ? 40.0f : 60.0f);
                const float found = path.ProjectNear(p, hint, window);
                ASSERT_EQ(found, plain.ProjectNear(p, hint, window)) << (closed ? "closed " : "open ") << k;
                expectSameSegment(hint);
            }
        }
    }
}

}  // namespace
}  // namespace baton
