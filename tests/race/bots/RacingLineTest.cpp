// The racing line against its centre line: where it leaves the centre, which way and how far.
#include "race/bots/RacingLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace baton {
namespace {

/// 400 m straight north, then a right-hand 90 degree bend of `radius` metres, then 400 m east;
/// a sample about every 2 m.
std::vector<glm::vec3> StraightBendStraight(float radius) {
    std::vector<glm::vec3> points;
    for (float z = 0.0f; z < 400.0f; z += 2.0f) points.emplace_back(0.0f, 0.0f, z);
    const float steps = std::ceil(radius * 1.5708f / 2.0f);
    for (float s = 0.0f; s < steps; ++s) {
        const float a = s / steps * 1.5708f;
        points.emplace_back(radius - radius * std::cos(a), 0.0f, 400.0f + radius * std::sin(a));
    }
    for (float x = radius; x < radius + 400.0f; x += 2.0f) points.emplace_back(x, 0.0f, 400.0f + radius);
    return points;
}

/// Signed sideways distance of the line from the centre at a centre point: positive to the
/// right of the driving direction.
float Shift(const TrackPath& line, const TrackPath& centre, float along) {
    const glm::vec3 c = centre.PointAt(along);
    const glm::vec3 d = centre.DirectionAt(along);
    const glm::vec3 onLine = line.PointAt(line.Project(c));
    return glm::dot(onLine - c, glm::vec3(d.z, 0.0f, -d.x));
}

TEST(RacingLineTest, BendsAreTakenOnTheInsideAndStraightsOnTheCentre) {
    struct Case {
        float radius;
        float apexShift;  // at least
    };
    for (const Case& c : {Case{30.0f, 1.5f}, Case{80.0f, 0.5f}}) {
        const std::vector<glm::vec3> points = StraightBendStraight(c.radius);
        const TrackPath centre(points, false);
        const TrackPath line = RacingLineOf(points, false);
        const float apex = 400.0f + c.radius * 0.785f;
        EXPECT_GT(Shift(line, centre, apex), c.apexShift) << "radius " << c.radius << ": inside of a right bend";
        EXPECT_LE(Shift(line, centre, apex), kRacingLineShift + 0.01f) << c.radius;
        EXPECT_NEAR(Shift(line, centre, 200.0f), 0.0f, 0.01f) << c.radius << ": the straight before";
        EXPECT_NEAR(Shift(line, centre, centre.Length() - 150.0f), 0.0f, 0.01f) << c.radius << ": and after";
    }
}

TEST(RacingLineTest, ALeftBendMirrorsARightOne) {
    std::vector<glm::vec3> right = StraightBendStraight(30.0f);
    std::vector<glm::vec3> left = right;
    for (glm::vec3& p : left) p.x = -p.x;
    const float apex = 400.0f + 30.0f * 0.785f;
    EXPECT_NEAR(Shift(RacingLineOf(left, false), TrackPath(left, false), apex),
                -Shift(RacingLineOf(right, false), TrackPath(right, false), apex), 0.01f);
}

}  // namespace
}  // namespace baton
