#pragma once
// A simple scripted driver for headless tests and bots: steers toward a point a
// little ahead on the track's centre line and keeps a speed the coming bends
// allow (a car-like grip and braking, not a racing line). Feed it the car's
// pose and speed every physics step; it answers with pedal and steering inputs.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "race/track/TrackPath.h"

namespace baton::test {

struct DriverInputs {
    float throttle = 0.0f;  ///< 0..1
    float brake = 0.0f;     ///< 0..1
    float steer = 0.0f;     ///< -1 (left) .. 1 (right)
};

class CentreLineDriver {
public:
    /// `grip`: lateral acceleration the driver dares in bends, m/s².
    /// `braking`: deceleration it plans with, m/s².
    CentreLineDriver(TrackPath path, float grip = 7.0f, float braking = 6.0f, float maxSteerDegrees = 35.0f)
        : path_(std::move(path)), grip_(grip), braking_(braking), maxSteer_(maxSteerDegrees) {}

    /// Starts following from the point of the line nearest to `position`.
    void Begin(const glm::vec3& position) {
        along_ = path_.Project(position);
        started_ = true;
    }

    /// Distance along the line reached so far, metres.
    float Along() const { return along_; }

    DriverInputs Step(const glm::vec3& position, const glm::vec3& forward, float speed) {
        if (!started_) Begin(position);
        along_ = path_.ProjectNear(position, along_, 40.0f);
        glm::vec3 target = path_.PointAt(along_ + std::max(9.0f, speed * 0.55f + 4.0f));
        glm::vec3 want = target - position;
        float heading = std::atan2(forward.x, forward.z), aim = std::atan2(want.x, want.z);
        float error = std::remainder(aim - heading, 2.0f * glm::pi<float>());  // positive: target to the right
        DriverInputs in;
        in.steer = std::clamp(glm::degrees(error) / maxSteer_ * 1.4f, -1.0f, 1.0f);
        float allowed = AllowedSpeed();
        in.throttle = std::clamp((allowed - speed) * 0.4f, 0.0f, 1.0f);
        in.brake = std::clamp((speed - allowed - 1.0f) * 0.3f, 0.0f, 1.0f);
        return in;
    }

private:
    // The slowest speed any bend of the next stretch allows, given braking before it.
    float AllowedSpeed() const {
        constexpr float kLook = 160.0f, kStep = 8.0f;
        float allowed = 1000.0f;
        for (float d = 0.0f; d <= kLook; d += kStep) {
            glm::vec3 a = path_.DirectionAt(along_ + d), b = path_.DirectionAt(along_ + d + kStep * 2.0f);
            float turn = std::acos(std::clamp(
                glm::dot(glm::normalize(glm::vec2(a.x, a.z)), glm::normalize(glm::vec2(b.x, b.z))), -1.0f, 1.0f));
            float curvature = turn / (kStep * 2.0f);
            float bend = curvature > 1e-4f ? std::sqrt(grip_ / curvature) : 1000.0f;
            allowed = std::min(allowed, std::sqrt(bend * bend + 2.0f * braking_ * d));
        }
        return std::max(allowed, 8.0f);
    }

    TrackPath path_;
    float grip_;
    float braking_;
    float maxSteer_;
    float along_ = 0.0f;
    bool started_ = false;
};

}  // namespace baton::test
