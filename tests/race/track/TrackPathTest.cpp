// The scripted drivers' projection onto a path: the windowed search near a hint finds what a
// search of the whole path finds within that window, on closed loops and open roads alike.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

}  // namespace
}  // namespace baton
