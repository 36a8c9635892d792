#pragma once
/// The driver of a bot: a driving input on the same contract as the touch and keyboard inputs
/// (DrivingInputBase) that races whatever vehicle the race session gives it. A car follows the
/// racing line a little ahead of itself, in whichever direction it faces along it, at the speed
/// the coming bends allow with the car's own grip, brakes in time for them, steers round the
/// cars and track objects its ray casts see ahead, backs out of whatever holds it up and, when
/// that does not help or the car lies on its roof, has it reset to its last checkpoint. An
/// airplane flies along the airplane route at the route's height. A car swap or an airplane leg
/// is just a new target: the driver finds its place on the matching line again.
///
/// The skill (BotSkill) makes bots of a room differ: how late they react, how far they wander
/// off the line, and what share of the car's top speed and grip they dare.
///
/// Metres and seconds on the scene clock; the driver's only randomness comes from the skill's
/// seed, so a race of bots replays exactly on the same clock.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Handle.h"
#include "platform/physics/MeshRaycast.h"
#include "race/track/TrackPath.h"
#include "vehicles/input/DrivingInputBase.h"

namespace engine {
class Rigidbody;
}

namespace baton {

struct BuiltTrack;

/// How well a bot drives.
struct BotSkill {
    /// Seconds between what the driver sees and what his hands and feet do about it.
    float reaction = 0.15f;
    /// Largest distance the driver wanders off the racing line, metres.
    float lineError = 0.5f;
    /// Share of the car's top speed and grip the driver dares, 0..1.
    float topSpeedShare = 0.95f;
    /// Seeds the driver's wandering; bots with the same skill and seed drive alike.
    uint32_t seed = 1;

    /// The strongest level; FromLevel takes higher ones as this one.
    static constexpr int kTopLevel = 10;
    /// The skill of a bot of `level` (1 the weakest, kTopLevel the strongest), with a little
    /// spread drawn from `seed` so bots of the same level differ too.
    static BotSkill FromLevel(int level, uint32_t seed);
    /// A bot of a level 1..kTopLevel drawn from `seed`, with that level's spread.
    static BotSkill FromSeed(uint32_t seed);
    /// The level FromSeed draws for `seed`.
    static int LevelOfSeed(uint32_t seed);
};

/// What the driver did, for reports on a track or a car.
struct BotDriverStats {
    /// Resets the driver asked for (stuck, or on its roof).
    int resets = 0;
    /// Longest time the car made no headway along its line, seconds.
    double longestStuckSeconds = 0.0;
};

class BotDriver : public DrivingInputBase {
public:
    /// The line cars follow (RacingLineOf the track's centre line) and the airplane route.
    TrackPath racingLine;
    TrackPath airplaneRoute;
    BotSkill skill;
    /// Who drives, for the log.
    std::string name = "Bot";
    /// Seconds without headway after which the car backs up, and for how long it does.
    float stuckSeconds = 2.5f;
    float backUpSeconds = 1.5f;
    /// Back-ups in a row without headway after which the car is reset instead.
    int backUpsBeforeReset = 1;
    /// Seconds on its side or roof after which the car is reset.
    float upsideDownSeconds = 1.5f;
    /// Asks the race for a reset of the driven vehicle; by default the race component on the
    /// vehicle's root resets it to its checkpoint (IRaceCar::ResetToCheckpoint).
    std::function<void()> requestReset;

    /// The racing line and the airplane route of a built track.
    void FollowTrack(const BuiltTrack& track);
    const BotDriverStats& Stats() const { return stats; }

protected:
    std::optional<Pedals> ReadPedals() const override;

private:
    /// Where the vehicle is and how it moves, as the driver sees it at one moment.
    struct Sight {
        glm::vec3 position{0.0f};
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
        glm::vec3 up{0.0f, 1.0f, 0.0f};
        float speed = 0.0f;
        double time = 0.0;
    };
    /// What the car itself allows: lateral grip and braking, m/s², and top speed, m/s.
    struct CarLimits {
        float grip = 8.0f;
        float braking = 7.0f;
        float topSpeed = 50.0f;
    };

    /// Whether `vehicle` (whose body is `body`) is an airplane.
    bool Flies(const IVehicle& vehicle, engine::Rigidbody* body) const;
    void Follow(const TrackPath& path, const Sight& now) const;
    CarLimits LimitsOf(const IVehicle& vehicle) const;
    Pedals DriveCar(const IVehicle& vehicle, const Sight& now) const;
    Pedals FlyPlane(const Sight& now) const;
    /// Sideways offset from the line the driver drifts to at `distance` along, metres.
    float Wander(float distance) const;
    /// Sideways shift of the aim (`aimPoint`, on the line) away from what the ray casts see
    /// ahead, metres, and the speed the nearest obstacle leaves (none when the way is clear).
    float Avoid(const IVehicle& vehicle, const Sight& now, const glm::vec3& aimPoint, float* speedCap) const;
    /// The avoidance the driver acts on now: what he decided `skill.reaction` seconds ago.
    float Delayed(float shift, float cap, double now, float* speedCap) const;
    bool BackingUp(const Sight& now) const;
    bool UpsideDown(const Sight& now) const;
    void Reset(const Sight& now) const;
    float AllowedSpeed(float speed) const;

    struct Decision {
        double time = 0.0;
        float shift = 0.0f;
        float speedCap = 1e6f;
    };

    /// The body of the vehicle the driver last found the line for. A handle, not an address: a
    /// new car may be made where the old one was, and must be met as a new car.
    mutable engine::Handle<engine::Rigidbody> following;
    /// The vehicle last asked whether it flies, its body, and the answer.
    mutable const IVehicle* kindOf = nullptr;
    mutable engine::Handle<engine::Rigidbody> kindBody;
    mutable bool flies = false;
    mutable CarLimits limits;
    mutable std::deque<Decision> decisions;
    /// The avoidance rays, through the track's meshes by walks of their trees made once.
    mutable engine::MeshRaycast rays;
    mutable float heldShift = 0.0f;
    mutable double heldUntil = -1.0;
    /// The speed the coming bends allow, planned every few steps (a plan, not a reflex).
    mutable float plannedSpeed = 0.0f;
    mutable int stepsSincePlan = 1 << 20;
    mutable int steps = 0;
    mutable float along = 0.0f;
    mutable float direction = 1.0f;
    mutable float wanderPhase = 0.0f;
    /// Metres come along the line since the vehicle was taken over, and the most so far.
    mutable float lastAlong = 0.0f;
    mutable float progress = 0.0f;
    mutable float furthest = 0.0f;
    mutable double headwaySince = 0.0;
    mutable double backUpUntil = -1.0;
    mutable int backUps = 0;
    mutable double upsideDownSince = -1.0;
    mutable BotDriverStats stats;
};

}  // namespace baton
