#pragma once
/// The networked component on the root of every race vehicle, car or airplane, on every
/// client of the room. Its owner drives it and streams its state; the other clients
/// simulate their copy with the owner's inputs and pull it toward that state
/// (SyncRigidbody). It dresses the vehicle in its owner's saved car, configures the local
/// follow camera, resets the owner's vehicle to its last checkpoint (on request or after a
/// fall), explodes an airplane that touches a killing layer and forwards lap finishes to
/// the race session (IRaceSession). Cars carry the chore and fall modules; every copy of
/// another player's vehicle carries a name label.
///
/// Explosion: normal -> exploded ("OnExplode" on every client: colliders and renderers
/// off, body kinematic; on the owner also deactivated, unusable and the wasted screen)
/// -> 2 s later the owner resets it and sends "OnUnExplode" -> normal.
///
/// Lifecycle: built with its vehicle by NetVehiclePool when the networking service creates
/// the object on this client (Awake, then OnNetworkCreated) and destroyed with it. Without
/// the service (tools, benches) Bind alone gives it an owner; remote calls then run locally.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/net/protocol/Value.h"
#include "vehicles/network/ChoreCarModule.h"
#include "vehicles/network/FallKillModule.h"
#include "vehicles/network/MpLabelCarModule.h"
#include "vehicles/network/SyncRigidbody.h"
#include "vehicles/track/IRaceCar.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Collider;
class MeshRenderer;
class Rigidbody;
class VehicleCamera;
namespace net {
class NetClient;
class NetObject;
}  // namespace net
}  // namespace engine

namespace baton {

class BlinkController;
class CarConfigSO;
class CarSave;
class IRaceSession;
class IVehicle;
class VehicleMarker;

class MultiplayerCarController : public engine::Component, public IRaceCar {
public:
    static constexpr float SqrDistanceFastLerp = SyncRigidbody::kSqrDistanceFastLerp;
    static constexpr float SqrDistanceTeleport = SyncRigidbody::kSqrDistanceTeleport;
    /// Seconds an exploded vehicle stays a wreck before its owner resets it.
    static constexpr float kExplosionSeconds = 2.0f;
    /// Seconds of the appearance blink after a reset and when the look is applied.
    static constexpr float kBlinkSeconds = 3.0f;
    /// Remote call names (no arguments, sent to every client including the sender).
    static constexpr const char* kOnExplode = "OnExplode";
    static constexpr const char* kOnUnExplode = "OnUnExplode";

    /// Content of the name label (set by whoever builds the vehicle).
    MpLabelCarModule labelCarModule;

    // ---- what it is -----------------------------------------------------
    IVehicle* Vehicle() const { return vehicle_; }
    VehicleMarker* Marker() const { return marker_; }
    bool IsCar() const;
    /// The race session the vehicle was created under, while that session still runs.
    IRaceSession* NetGame() const;
    engine::net::NetObject* NetObject() const { return netObject_; }
    const std::string& OwnerUserId() const { return ownerUserId_; }
    bool IsLocalPlayer() const { return isMine_; }
    bool IsMine() const override { return isMine_; }
    /// Set when the owner's vehicle has exploded or finished: lap finishes and crashes are ignored.
    bool IsMarkedUnusable() const { return isMarkedUnusable_; }
    void SetMarkedUnusable(bool value) { isMarkedUnusable_ = value; }
    /// Whether the vehicle is shown exploded on this client.
    bool IsExploded() const { return exploded_; }
    ChoreCarModule* Chores() { return choreCarModule_ ? &*choreCarModule_ : nullptr; }
    FallKillModule* FallKill() { return fallKillModule_ ? &*fallKillModule_ : nullptr; }
    SyncRigidbody& Sync() { return sync_; }
    engine::VehicleCamera* CameraController() const { return cameraController_.Get(); }

    // ---- creation -------------------------------------------------------
    void Awake() override;
    /// The service created the vehicle on this client: ownership, stream, remote calls, then
    /// IRaceSession::InitVehicle (which dresses it) and, on other players' copies, the label.
    void OnNetworkCreated(engine::net::NetObject& object, engine::net::NetClient& client);
    /// The service is about to forget the object; nothing is sent or read through it again.
    void OnNetworkDestroyed();
    /// Ownership and the running race session; the part of creation that needs no service.
    void Bind(bool isMine, std::string ownerUserId);
    /// Whether creation data marks a car change (its optional first element, a bool).
    static bool ReadIsCarChange(const engine::net::ValueArray& data);

    /// Dresses the vehicle in `carSave` (cars), then blinks; a car change also puffs smoke.
    void ApplyConfig(CarSave& carSave, const CarConfigSO& carConfigSO, bool isCarChange);

    // ---- camera (owner) -------------------------------------------------
    void ConfigCamera(engine::VehicleCamera* camera);
    void SwitchCameraMode() override;

    // ---- resets and laps ------------------------------------------------
    void UpdateResetTransform(engine::Transform& node) override;
    void ResetToCheckpoint() override;
    void OnLapFinish(FinishMode mode, engine::Transform& node) override;

    // ---- explosion ------------------------------------------------------
    /// Owner: asks every client to explode the vehicle (once until it is restored).
    void Explode();
    void OnExplode();
    void OnUnExplode();

    // ---- state stream -----------------------------------------------------
    /// The owner's message: the eight values of VehicleState (empty without a body).
    engine::net::ValueArray WriteStream() const;
    /// Another client's message, sent at `sentServerTimeMs` when the network clock reads
    /// `nowServerMs`. A malformed one is logged (once per vehicle) and ignored.
    void ReadStream(const engine::net::ValueArray& values, int64_t sentServerTimeMs, int64_t nowServerMs);

    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDestroy() override;

private:
    engine::Rigidbody* Body() const;
    void InitBlink();
    void RecordRenderers();
    /// The remote call `method` to every client; off the network, `local` on this one.
    void SendToAll(const char* method, void (MultiplayerCarController::*local)());
    void SetPartsEnabled(bool restore);
    /// Kinematic while exploded or held for lack of stream.
    void UpdateBodyMode();
    void Label(IRaceSession& session);
    void Hook(engine::net::NetObject& object, engine::net::NetClient& client);
    engine::Routine ExplosionSequence();

    IVehicle* vehicle_ = nullptr;
    VehicleMarker* marker_ = nullptr;
    BlinkController* blinkController_ = nullptr;
    std::optional<ChoreCarModule> choreCarModule_;
    std::optional<FallKillModule> fallKillModule_;
    std::vector<std::pair<engine::Handle<engine::Collider>, bool>> collidersDictionary_;
    std::vector<std::pair<engine::Handle<engine::MeshRenderer>, bool>> renderersDictionary_;
    IRaceSession* netGame_ = nullptr;
    engine::net::NetObject* netObject_ = nullptr;
    engine::Handle<engine::VehicleCamera> cameraController_;
    SyncRigidbody sync_;
    std::string ownerUserId_;
    bool isMine_ = false;
    bool isMarkedUnusable_ = false;
    bool exploded_ = false;
    bool badStreamLogged_ = false;
};

}  // namespace baton
