#pragma once
/// Pulls the rigid body of another player's vehicle toward the state its owner streams.
///
/// The copy is simulated locally with the owner's inputs; each received state predicts
/// where the owner's vehicle is now (position advanced by the velocity over the message's
/// lag, rotation turned by the angular velocity over it) and corrects the copy once:
/// a small part of the way while it is close (squared distance below
/// kSqrDistanceFastLerp), a larger part while it has drifted further, and all the way
/// from kSqrDistanceTeleport on. Then the body takes the owner's velocities.
///
/// Two guards keep a poor connection from showing impossible motion:
/// - A state sent earlier than the last applied one (late or reordered) is dropped, so a
///   copy never steps back in time.
/// - A correction never carries the body through what lies between it and the target: it
///   is a physics move only when a ray from the body's centre of mass to the target's meets
///   nothing; otherwise the body is steered there by its velocity and the solver stops it
///   at whatever is in the way. Only when the owner's own reports jump (his vehicle was put
///   back on a checkpoint: a state kSqrDistanceTeleport or more away from where the one just
///   before it led) does the copy follow outright, walls or not.
/// When the stream falls silent the copy drives on with the last inputs and velocities for
/// up to kMaxExtrapolation seconds and is then held still (kinematic) until the next state.
///
/// Units: metres, seconds, m/s, rad/s; network times are server milliseconds.
#include "vehicles/network/IRaceSession.h"
#include "vehicles/network/VehicleState.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace engine {
class Rigidbody;
}

namespace baton {

class SyncRigidbody {
public:
    /// Squared metres from which the fast factors apply, and from which the body jumps.
    static constexpr float kSqrDistanceFastLerp = 16.0f;
    static constexpr float kSqrDistanceTeleport = 64.0f;
    /// Longest silence a copy keeps moving through, and longest lag a prediction spans, s.
    static constexpr float kMaxExtrapolation = 1.0f;
    /// Share of the remaining offset per second added to the velocity when the path is blocked.
    static constexpr float kConvergeRate = 2.0f;

    /// The position and rotation a state predicts after `lagSeconds` (clamped to 0..kMaxExtrapolation).
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    static Pose Predict(const VehicleState& state, float lagSeconds);

    SyncFactors factors;

    /// Takes note of a state sent at `sentServerTimeMs` arriving at game time `nowSeconds`.
    /// False for a state not newer than the last accepted one, which must then be dropped.
    bool Accept(int64_t sentServerTimeMs, double nowSeconds);
    /// Seconds between sending and now on the server clock; 0 while the clock is not
    /// synchronised (`nowServerMs` 0).
    static float LagSeconds(int64_t sentServerTimeMs, int64_t nowServerMs);
    /// Pulls `body` toward where an accepted state predicts it after `lagSeconds`.
    void Apply(engine::Rigidbody& body, const VehicleState& state, float lagSeconds);
    /// The correction toward a predicted pose, then the owner's velocities.
    void Sync(engine::Rigidbody& body, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& velocity,
              const glm::vec3& angularVelocity) const;
    /// Once per physics step: holds the body once the stream has been silent too long.
    /// True when the copy was held by this call.
    bool HoldIfSilent(engine::Rigidbody& body, double nowSeconds);
    /// Whether the copy is held for lack of news (the owner decides whether it is kinematic).
    bool IsHeld() const { return held_; }
    /// Server time of the last accepted state, or the lowest value before the first one.
    int64_t LastAppliedServerTimeMs() const { return lastAppliedMs_; }

private:
    /// Whether `state` lies far from where the previous accepted state led, shortly before.
    bool OwnerJumped(const VehicleState& state) const;
    /// Whether nothing solid lies on the straight way of the body's centre of mass to `target`.
    static bool PathClear(const engine::Rigidbody& body, const glm::vec3& target);

    int64_t lastAppliedMs_ = std::numeric_limits<int64_t>::min();
    int64_t previousMs_ = std::numeric_limits<int64_t>::min();
    std::optional<VehicleState> last_;
    double lastReceivedAt_ = 0.0;
    bool received_ = false;
    bool held_ = false;
};

}  // namespace baton
