#include "race/bots/BotDriver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsOwner.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "race/bots/RacingLine.h"
#include "race/track/TrackBuilder.h"
#include "vehicles/airplane/PlaneController.h"
#include "vehicles/input/IVehicle.h"
#include "vehicles/track/IRaceCar.h"

namespace baton {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 9.81f;
/// Share of the tyres' friction a driver plans bends with: the rest keeps the car stable
/// over kerbs, bumps and the driver's own steering corrections.
constexpr float kGripMargin = 0.72f;
/// Headway, metres along the line, that counts as getting on: a car that makes less in
/// stuckSeconds is held up; one that crawls away from a standstill is not.
constexpr float kHeadway = 1.0f;
/// Gap kept to an obstacle ahead when braking for it, metres.
constexpr float kGap = 4.0f;
/// How far the aim moves aside for an obstacle on the way, metres (half a car and half an
/// obstacle of a car's size, and room between them), and how long it stays there, seconds.
constexpr float kAvoidShift = 3.2f;
constexpr double kAvoidHold = 0.8;
/// Steps between two plans of the speed for the coming bends.
constexpr int kPlanEvery = 4;
/// The avoidance rays in turn, one every kRayEvery steps (20 a second): straight at the aim
/// twice as often as to either side of it (radians off the aim). A ray over the ground's
/// triangles is the dearest thing the driver does.
constexpr int kRayEvery = 3;
constexpr std::array<float, 4> kRayAngles{0.0f, -0.2f, 0.0f, 0.2f};

/// Heading of a direction in the horizontal plane, radians from +z towards +x.
float Heading(const glm::vec3& direction) { return std::atan2(direction.x, direction.z); }

/// Signed turn from heading `from` to heading `to`, radians, the short way round. A turn of at
/// most half a circle is its own remainder (at exactly half, the tie goes to the even multiple
/// of a circle: none), so the library is asked only about the rest.
float Turn(float from, float to) {
    const float turn = to - from;
    return std::abs(turn) <= kPi ? turn : std::remainder(turn, 2.0f * kPi);
}

/// Signed heading change from `forward` to `want` in the horizontal plane, radians; positive
/// turns right (x right, z forward).
float HeadingError(const glm::vec3& forward, const glm::vec3& want) { return Turn(Heading(forward), Heading(want)); }

/// The horizontal right-hand side of a driving direction.
glm::vec3 RightOf(const glm::vec3& direction) {
    const glm::vec3 flat(direction.z, 0.0f, -direction.x);
    const float length = glm::length(flat);
    return length > 1e-5f ? flat / length : glm::vec3(1, 0, 0);
}

glm::vec3 Turned(const glm::vec3& direction, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {direction.x * c + direction.z * s, direction.y, direction.z * c - direction.x * s};
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// ---- skill ---------------------------------------------------------------------

BotSkill BotSkill::FromLevel(int level, uint32_t seed) {
    const float t = std::clamp(float(level - 1) / float(kTopLevel - 1), 0.0f, 1.0f);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    BotSkill skill;
    skill.reaction = Lerp(0.30f, 0.08f, t) * (1.0f + 0.15f * spread(random));
    skill.lineError = Lerp(1.6f, 0.3f, t) * (1.0f + 0.2f * spread(random));
    skill.topSpeedShare = std::clamp(Lerp(0.82f, 0.98f, t) + 0.015f * spread(random), 0.5f, 1.0f);
    skill.seed = seed;
    return skill;
}

int BotSkill::LevelOfSeed(uint32_t seed) {
    std::mt19937 random(seed ^ 0x9E3779B9u);
    return std::uniform_int_distribution<int>(1, kTopLevel)(random);
}

BotSkill BotSkill::FromSeed(uint32_t seed) { return FromLevel(LevelOfSeed(seed), seed); }

// ---- following ---------------------------------------------------------------------

void BotDriver::FollowTrack(const BuiltTrack& track) {
    racingLine = RacingLineOf(track.centreLine, track.closedLoop);
    airplaneRoute = TrackPath(track.airplaneRoute, false);
    rays = engine::MeshRaycast();  // the walks of another track's meshes are of no more use
}

std::optional<Pedals> BotDriver::ReadPedals() const {
    IVehicle* vehicle = Target();
    engine::Rigidbody* body = vehicle ? vehicle->CachedRigidbody() : nullptr;
    if (!body) return std::nullopt;
    Sight now;
    now.position = body->Position();
    const glm::quat rotation = body->Rotation();
    now.forward = rotation * glm::vec3(0, 0, 1);
    now.up = rotation * glm::vec3(0, 1, 0);
    now.speed = vehicle->Speed();
    now.time = engine::Time::TimeSeconds();
    const bool plane = Flies(*vehicle, body);
    const TrackPath& path = plane ? airplaneRoute : racingLine;
    if (path.Empty()) return std::nullopt;
    if (following.Get() != body) {
        following = body;
        limits = LimitsOf(*vehicle);
        Follow(path, now);
    }
    return plane ? FlyPlane(now) : DriveCar(*vehicle, now);
}

// The cast is dear and a vehicle keeps its kind: it is looked at again only for another vehicle
// (or one made where the last one was, which comes with a body of its own).
bool BotDriver::Flies(const IVehicle& vehicle, engine::Rigidbody* body) const {
    if (&vehicle == kindOf && kindBody.Get() == body) return flies;
    kindOf = &vehicle;
    kindBody = body;
    flies = dynamic_cast<const PlaneController*>(&vehicle) != nullptr;
    return flies;
}

void BotDriver::Follow(const TrackPath& path, const Sight& now) const {
    stepsSincePlan = 1 << 20;
    along = path.Project(now.position);
    direction = glm::dot(path.DirectionAt(along), now.forward) >= 0.0f ? 1.0f : -1.0f;
    lastAlong = along;
    progress = furthest = 0.0f;
    headwaySince = now.time;
    backUpUntil = -1.0;
    backUps = 0;
    upsideDownSince = -1.0;
    decisions.clear();
    heldUntil = -1.0;
    std::mt19937 random(skill.seed);
    wanderPhase = std::uniform_real_distribution<float>(0.0f, 2.0f * kPi)(random);
}

BotDriver::CarLimits BotDriver::LimitsOf(const IVehicle& vehicle) const {
    CarLimits car;
    car.topSpeed = vehicle.MaxSpeed() * skill.topSpeedShare;
    const engine::Rigidbody* body = vehicle.CachedRigidbody();
    const auto* controller = body ? body->GetGameObject().GetComponent<engine::VehicleController>() : nullptr;
    if (!controller) return car;
    const engine::VehicleTuning& tuning = controller->Tuning();
    const float friction = tuning.tireFriction * kGravity * kGripMargin;
    car.grip = friction * skill.topSpeedShare;
    const float brakes = body->Mass() > 0.0f ? tuning.maxBrakeForce / body->Mass() : friction;
    car.braking = std::min(friction, brakes) * 0.8f * skill.topSpeedShare;
    return car;
}

// ---- driving a car ---------------------------------------------------------------

Pedals BotDriver::DriveCar(const IVehicle& vehicle, const Sight& now) const {
    along = racingLine.ProjectNear(now.position, along, 40.0f);
    Pedals p;
    if (UpsideDown(now)) return p;
    float speedCap = 1e6f;
    const float ahead = std::max(8.0f, std::abs(now.speed) * 0.5f + 4.0f);
    const float aimAlong = along + direction * ahead;
    const glm::vec3 aimPoint = racingLine.PointAt(aimAlong);
    const float shift = Avoid(vehicle, now, aimPoint, &speedCap);
    const glm::vec3 lineDirection = racingLine.DirectionAt(aimAlong) * direction;
    const glm::vec3 target = aimPoint + RightOf(lineDirection) * (Wander(aimAlong) + shift);
    // Steering from a standstill scrubs the front tyres and holds the car back (at full lock a
    // heavy car gets nowhere): the driver pulls away nearly straight and opens the lock up as
    // the car gets going.
    const float lock = std::clamp(0.08f + std::abs(now.speed) * 0.1f, 0.08f, 1.0f);
    p.steer = std::clamp(HeadingError(now.forward, target - now.position) * 2.3f, -lock, lock);
    if (BackingUp(now)) {
        // Reversing turns the car the other way round: steer against the line to face it again.
        p.steer = -p.steer;
        p.back = 1.0f;
        return p;
    }
    if (++stepsSincePlan >= kPlanEvery) {
        plannedSpeed = AllowedSpeed(now.speed);
        stepsSincePlan = 0;
    }
    const float allowed = std::min(plannedSpeed, speedCap);
    p.forward = std::clamp((allowed - now.speed) * 0.4f, 0.0f, 1.0f);
    p.back = std::clamp((now.speed - allowed - 1.0f) * 0.3f, 0.0f, 1.0f);
    return p;
}

float BotDriver::Wander(float distance) const {
    // Two slow waves along the line: a driver drifts, he does not jitter.
    const float wave =
        0.65f * std::sin(distance / 37.0f + wanderPhase) + 0.35f * std::sin(distance / 13.0f + 2.0f * wanderPhase);
    return skill.lineError * wave;
}

// The slowest speed a bend of the coming stretch allows, with braking before it: the driver
// plans with the room he has left once he has reacted.
float BotDriver::AllowedSpeed(float speed) const {
    constexpr float kStep = 8.0f;
    const float look = std::clamp(speed * speed / (2.0f * limits.braking) + 40.0f, 60.0f, 240.0f);
    const float lost = std::abs(speed) * skill.reaction;
    float allowed = limits.topSpeed;
    // A bend is measured between a point and the one two steps on: each point's heading serves
    // twice, as the far end of one bend and the near end of another.
    auto headingAt = [&](float d) { return racingLine.HeadingAt(along + direction * d); };
    float near = headingAt(0.0f), next = headingAt(kStep);
    for (float d = 0.0f; d <= look; d += kStep) {
        const float far = headingAt(d + 2.0f * kStep);
        const float curvature = std::abs(Turn(near, far)) / (2.0f * kStep);
        near = next;
        next = far;
        if (curvature < 1e-4f) continue;
        const float bend = std::sqrt(limits.grip / curvature);
        const float room = std::max(d - lost, 0.0f);
        allowed = std::min(allowed, std::sqrt(bend * bend + 2.0f * limits.braking * room));
    }
    return std::max(allowed, 8.0f);
}

// A ray every few steps, in turn straight at the aim and to either side of it, from the car's
// nose: a car or an object across the way shifts the aim to the clearer side, and one straight
// ahead caps the speed so the car can stop short of it.
float BotDriver::Avoid(const IVehicle& vehicle, const Sight& now, const glm::vec3& aimPoint, float* speedCap) const {
    engine::Rigidbody* body = vehicle.CachedRigidbody();
    engine::Scene* scene = body->GetScene();
    if (!scene) return Delayed(0.0f, 1e6f, now.time, speedCap);
    glm::vec3 aim = aimPoint - now.position;
    aim.y = 0.0f;
    if (glm::length(aim) < 1e-3f) return Delayed(0.0f, 1e6f, now.time, speedCap);
    aim = glm::normalize(aim);
    if (++steps % kRayEvery != 0) return Delayed(0.0f, 1e6f, now.time, speedCap);
    const float angle = kRayAngles[std::size_t(steps / kRayEvery) % kRayAngles.size()];
    const glm::vec3 dir = Turned(aim, angle);
    const float length = std::clamp(std::abs(now.speed) * 1.2f, 12.0f, 30.0f);
    engine::CastFilter filter;
    filter.ignore = body->Bullet();
    const glm::vec3 origin = now.position + now.up * 0.6f + now.forward * 1.8f;
    const std::optional<engine::PhysicsHit> hit =
        rays.Raycast(engine::PhysicsScene::WorldOf(*scene), origin, dir, length, filter);
    const bool blocking = hit && (hit->owner && hit->owner->Body() ? true : std::abs(hit->normal.y) < 0.6f);
    if (!blocking) return Delayed(0.0f, 1e6f, now.time, speedCap);
    // An obstacle straight ahead is passed on the side already chosen, else on the side the
    // driver drifts to; one to a side pushes the aim the other way.
    const float drift = now.time < heldUntil ? heldShift : Wander(along);
    const float side = angle == 0.0f ? (drift >= 0.0f ? 1.0f : -1.0f) : (angle < 0.0f ? 1.0f : -1.0f);
    float cap = 1e6f;
    if (angle == 0.0f) {
        const float theirs = hit->owner && hit->owner->Body() ? glm::dot(hit->owner->Body()->Velocity(), dir) : 0.0f;
        cap = std::max(theirs, 0.0f) + std::sqrt(2.0f * limits.braking * std::max(hit->distance - kGap, 0.0f));
    }
    return Delayed(side * kAvoidShift, cap, now.time, speedCap);
}

float BotDriver::Delayed(float shift, float cap, double now, float* speedCap) const {
    decisions.push_back({now, shift, cap});
    // The decisions of the last few steps stay in view: the rays take turns, so one step sees
    // only part of the way ahead.
    while (decisions.size() > 1 && decisions.front().time < now - skill.reaction - 0.1) decisions.pop_front();
    for (const Decision& d : decisions) {
        if (d.time > now - skill.reaction) break;
        *speedCap = std::min(*speedCap, d.speedCap);
        if (d.shift == 0.0f) continue;
        // Once the aim has moved off an obstacle the rays no longer see it: the driver keeps
        // the new line until he is past.
        heldShift = d.shift;
        heldUntil = now + kAvoidHold;
    }
    return now < heldUntil ? heldShift : 0.0f;
}

// ---- getting unstuck ---------------------------------------------------------------

// Headway is getting further along the line than the car has been: a car that rocks back and
// forth against a wall moves, but it makes none.
bool BotDriver::BackingUp(const Sight& now) const {
    float step = along - lastAlong;
    if (racingLine.Closed() && std::abs(step) > racingLine.Length() * 0.5f) {
        step -= std::copysign(racingLine.Length(), step);
    }
    lastAlong = along;
    progress += step * direction;
    if (now.time < backUpUntil) return true;
    const double still = now.time - headwaySince;
    stats.longestStuckSeconds = std::max(stats.longestStuckSeconds, still);
    if (progress > furthest + kHeadway) {
        furthest = progress;
        headwaySince = now.time;
        backUps = 0;
        return false;
    }
    if (still < stuckSeconds * double(backUps + 1) + backUpSeconds * backUps) return false;
    if (backUps >= backUpsBeforeReset) {
        Reset(now);
        return false;
    }
    ++backUps;
    engine::log::Info("{}: no headway for {:.1f} s at {:.0f} m along the line; backing up", name, still, along);
    backUpUntil = now.time + backUpSeconds;
    return true;
}

bool BotDriver::UpsideDown(const Sight& now) const {
    if (now.up.y > 0.35f) {
        upsideDownSince = -1.0;
        return false;
    }
    if (upsideDownSince < 0.0) upsideDownSince = now.time;
    if (now.time - upsideDownSince < upsideDownSeconds) return true;
    Reset(now);
    return true;
}

void BotDriver::Reset(const Sight& now) const {
    engine::log::Info("{}: resetting the car at {:.0f} m along the line", name, along);
    ++stats.resets;
    if (requestReset) {
        requestReset();
    } else if (IVehicle* vehicle = Target(); vehicle && vehicle->CachedRigidbody()) {
        if (IRaceCar* car = IRaceCar::RaceCarOf(vehicle->CachedRigidbody()->GetGameObject())) car->ResetToCheckpoint();
    }
    // The car stands somewhere else now: find the line again from where it is.
    following.Reset();
    headwaySince = now.time;
}

// ---- flying an airplane ------------------------------------------------------------

// Steering is relative to the camera that rides behind the airplane, so the airplane's own
// heading stands in for it; the nose goes down with the forward pedal, up with the back one.
Pedals BotDriver::FlyPlane(const Sight& now) const {
    along = airplaneRoute.ProjectNear(now.position, along, 60.0f);
    const glm::vec3 target = airplaneRoute.PointAt(along + direction * 30.0f);
    Pedals p;
    p.steer = std::clamp(HeadingError(now.forward, target - now.position) * 2.0f, -1.0f, 1.0f);
    const float climb = std::clamp((target.y - now.position.y) * 0.1f, -0.5f, 0.5f);
    const float pitchError = climb - now.forward.y;
    p.forward = std::clamp(-pitchError * 3.0f, 0.0f, 1.0f);
    p.back = std::clamp(pitchError * 3.0f, 0.0f, 1.0f);
    return p;
}

}  // namespace baton
