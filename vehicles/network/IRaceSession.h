#pragma once
/// What a networked race vehicle needs from the race session that runs its race. The session
/// lives in a layer above the vehicles, implements this and sets `current` while it exists
/// (and clears it when it goes), so a vehicle created on this client can find it.
#include "vehicles/track/FinishMode.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Transform;
class VehicleCamera;
namespace net {
class NetObject;
}
}  // namespace engine

namespace baton {

class MultiplayerCarController;
class ScreenFX;

/// What a vehicle shows of its owner and what tells it the owner takes part in the race.
struct RacePlayerInfo {
    std::string name;
    int level = 0;
};

/// How far a remote copy is pulled toward its owner's reported pose per received state:
/// slow close to it, fast when it has drifted further (fractions of the way, 0..1).
struct SyncFactors {
    float slowPos = 0.025f;
    float slowRot = 0.1f;
    float fastPos = 0.08f;
    float fastRot = 0.3f;
};

class IRaceSession {
public:
    /// The race session of the running race scene, or nullptr outside one.
    static inline IRaceSession* current = nullptr;

    virtual ~IRaceSession() = default;

    /// Every networked vehicle calls this once it has been created on this client, its own
    /// player's and everyone else's. `info` is its network object (owner, model, creation data);
    /// `isCarChange` is true for a vehicle that replaces the previous one of a relay.
    virtual void InitVehicle(MultiplayerCarController& car, engine::net::NetObject& info, bool isCarChange) = 0;

    /// The local player's vehicle entered a finish trigger of `mode`; `triggerNode` is the
    /// trigger's spawn node (where the next vehicle appears).
    virtual void OnLapFinish(const std::string& ownerUserId, FinishMode mode, engine::Transform& triggerNode,
                             MultiplayerCarController& car) = 0;

    /// The race record of the player with this user id, or nothing when he has none.
    virtual std::optional<RacePlayerInfo> GetPlayerGameData(const std::string& userId) const = 0;

    /// Where the local vehicle is put back on a reset and where the next vehicle of the relay
    /// is created.
    virtual glm::vec3 LocalResetPos() const = 0;
    virtual glm::quat LocalResetRot() const = 0;
    virtual void SetLocalReset(const glm::vec3& position, const glm::quat& rotation) = 0;
    /// The reset point of one of this client's own vehicles. A client drives one vehicle at a
    /// time, so by default it is the local one; a session that races several vehicles of its
    /// own in one world (a headless race of bots) keeps one per vehicle.
    virtual glm::vec3 ResetPosOf(const MultiplayerCarController&) const { return LocalResetPos(); }
    virtual glm::quat ResetRotOf(const MultiplayerCarController&) const { return LocalResetRot(); }
    virtual void SetResetOf(MultiplayerCarController&, const glm::vec3& position, const glm::quat& rotation) {
        SetLocalReset(position, rotation);
    }

    /// Layer mask: an airplane that touches a collider on one of these layers explodes.
    virtual uint32_t PlaneKillingLayers() const = 0;

    /// The scene's follow camera and screen effects; nullptr when the scene has none.
    virtual engine::VehicleCamera* FollowCamera() = 0;
    virtual ScreenFX* ScreenFx() = 0;

    /// The smoothing factors every client of the room applies to remote copies.
    virtual SyncFactors SyncLerps() const = 0;
};

}  // namespace baton
