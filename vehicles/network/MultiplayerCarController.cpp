/*
 * Runs one race vehicle on a client, either as the owner's own or as a copy that follows the
 * owner's stream. Awake gathers the parts; OnNetworkCreated binds the owner, hooks up the stream
 * and remote calls and hands the vehicle to the session. The owner writes states and runs the
 * chore and fall modules, while a copy applies received states and is held when they stop.
 * Explosion and recovery go out as remote calls, and exploded_ together with the sync hold decides
 * whether the body is kinematic.
 */
#include "vehicles/network/MultiplayerCarController.h"

#include "data/CarSave.h"
#include "platform/core/Collider.h"
#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/NetClient.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"
#include "vehicles/airplane/PlaneController.h"
#include "vehicles/assembly/CarConfigApplyHelper.h"
#include "vehicles/assembly/CarVehicle.h"
#include "vehicles/effects/BlinkController.h"
#include "vehicles/effects/CarExplosionController.h"
#include "vehicles/effects/ScreenFX.h"
#include "vehicles/effects/SmokePuffController.h"
#include "vehicles/network/IRaceSession.h"
#include "vehicles/network/VehicleMarker.h"
#include "vehicles/network/VehicleState.h"

namespace baton {

namespace {

// Relies on a default VehicleState carrying zero inputs; it writes them by the same route as a
// received state.
void ZeroInputs(IVehicle& vehicle) { VehicleState{}.ApplyInputs(vehicle); }

void Stop(engine::Rigidbody& body) {
    body.SetVelocity(glm::vec3(0.0f));
    body.SetAngularVelocity(glm::vec3(0.0f));
}

// Passing false switches every recorded part off; passing true gives each its recorded state back,
// so a part that was already disabled stays disabled. Parts destroyed since then are skipped.
template <class T>
void Restore(std::vector<std::pair<engine::Handle<T>, bool>>& recorded, bool restore) {
    for (auto& [part, enabled] : recorded) {
        if (T* p = part.Get()) p->SetEnabled(restore && enabled);
    }
}

}  // namespace

// ---- what it is ----------------------------------------------------------

bool MultiplayerCarController::IsCar() const { return !marker_ || marker_->IsCar(); }

IRaceSession* MultiplayerCarController::NetGame() const {
    // A session that has ended has cleared `current`: never call into it after that.
    return netGame_ && netGame_ == IRaceSession::current ? netGame_ : nullptr;
}

// A non-null body implies that vehicle_ is set, which is why callers that have checked the body
// use *vehicle_ without a test of their own.
engine::Rigidbody* MultiplayerCarController::Body() const { return vehicle_ ? vehicle_->CachedRigidbody() : nullptr; }

// ---- creation ------------------------------------------------------------

void MultiplayerCarController::Awake() {
    engine::GameObject& object = GetGameObject();
    vehicle_ = CarVehicle::VehicleOf(object);
    marker_ = object.GetComponent<VehicleMarker>();
    blinkController_ = object.GetComponent<BlinkController>();
    // IsCar reads marker_, so this must follow the marker lookup. Copies of cars get the modules
    // too, but Update runs them only for the owner.
    if (auto* car = object.GetComponent<engine::VehicleController>(); car && IsCar()) {
        choreCarModule_.emplace(*car);
        fallKillModule_.emplace(*car, *this, engine::Time::TimeSeconds());
    }
    // The enabled states are recorded here, while the colliders are still as the vehicle was
    // built; an explosion later switches them off and recovery needs these values.
    for (engine::Collider* c : object.GetComponentsInChildren<engine::Collider>(true)) {
        collidersDictionary_.emplace_back(c, c->Enabled());
    }
    if (!vehicle_) engine::log::Error("Race vehicle {} has no vehicle to drive", object.Name());
}

void MultiplayerCarController::Bind(bool isMine, std::string ownerUserId) {
    isMine_ = isMine;
    ownerUserId_ = std::move(ownerUserId);
    // The session is captured once: a vehicle bound while none is running does not pick up one
    // that starts later, and its smoothing factors stay at their defaults.
    netGame_ = IRaceSession::current;
    if (netGame_) sync_.factors = netGame_->SyncLerps();
}

// Only the first value is looked at. Missing or wrongly typed data counts as no car change, so the
// vehicle still joins the race, just without the change effect.
bool MultiplayerCarController::ReadIsCarChange(const engine::net::ValueArray& data) {
    if (data.empty()) return false;
    if (const bool* flag = data.front().Get<bool>()) return *flag;
    engine::log::Error("Vehicle creation data {} does not start with a car-change flag; taken as no car change",
                       data.front().ToString());
    return false;
}

void MultiplayerCarController::OnNetworkCreated(engine::net::NetObject& object, engine::net::NetClient& client) {
    const engine::net::NetPlayer* owner = client.FindPlayer(object.OwnerActorNumber());
    // Bind must come first: Hook picks the writer or the reader by isMine_, and NetGame has no
    // session to return until Bind has stored it.
    Bind(object.IsMine(), owner ? owner->userId : std::string());
    Hook(object, client);
    IRaceSession* session = NetGame();
    if (!session) {
        engine::log::Error("Vehicle {} ({}) was created outside a race", object.ViewId(), object.Model());
        return;
    }
    session->InitVehicle(*this, object, ReadIsCarChange(object.InstantiationData()));
    if (!isMine_) Label(*session);
}

void MultiplayerCarController::Hook(engine::net::NetObject& object, engine::net::NetClient& client) {
    netObject_ = &object;
    // The callbacks hold a handle instead of this, so one that fires after the component is gone
    // does nothing or sends an empty array. The client is captured by reference and has to outlive
    // the reader.
    engine::Handle<MultiplayerCarController> self(this);
    if (isMine_) {
        object.SetStreamWriter([self] { return self ? self->WriteStream() : engine::net::ValueArray{}; });
    } else {
        object.SetStreamReader([self, &client](const engine::net::ValueArray& values, int64_t sentMs) {
            if (self) self->ReadStream(values, sentMs, client.ServerTimeMs());
        });
    }
    // The owner's number is copied into each handler; a call from another player is logged and
    // dropped before it reaches the vehicle.
    const int32_t owner = object.OwnerActorNumber();
    auto onCall = [self, owner](void (MultiplayerCarController::*call)()) {
        return [self, owner, call](const engine::net::ValueArray&, int32_t sender) {
            if (sender != owner)
                return engine::log::Error("Remote call from player {} on player {}'s vehicle", sender, owner);
            if (self) (self.Get()->*call)();
        };
    };
    object.OnRpc(kOnExplode, onCall(&MultiplayerCarController::OnExplode));
    object.OnRpc(kOnUnExplode, onCall(&MultiplayerCarController::OnUnExplode));
}

void MultiplayerCarController::Label(IRaceSession& session) {
    const std::optional<RacePlayerInfo> player = session.GetPlayerGameData(ownerUserId_);
    // A missing record costs only the label; the vehicle itself has already been handed to the
    // session.
    if (!player) {
        engine::log::Error("No race data for the owner '{}' of {}: no name label", ownerUserId_,
                           GetGameObject().Name());
        return;
    }
    engine::VehicleCamera* follow = session.FollowCamera();
    // Without a follow camera the label is still made and filled, but its LateUpdate returns early
    // and leaves it where it was put.
    engine::Camera* camera = follow ? follow->GetGameObject().GetComponent<engine::Camera>() : nullptr;
    labelCarModule.Init(GetGameObject(), *player, camera);
}

// After this, OnDestroy no longer touches the network object, and SendToAll runs its method
// locally.
void MultiplayerCarController::OnNetworkDestroyed() { netObject_ = nullptr; }

// Covers the other order, where the component goes before its network object: the stream callbacks
// are taken off the object that lives on.
void MultiplayerCarController::OnDestroy() {
    if (!netObject_) return;
    netObject_->SetStreamWriter({});
    netObject_->SetStreamReader({});
    netObject_ = nullptr;
}

void MultiplayerCarController::ApplyConfig(CarSave& carSave, const CarConfigSO& carConfigSO, bool isCarChange) {
    if (auto* helper = GetComponent<CarConfigApplyHelper>()) {
        engine::Handle<MultiplayerCarController> self(this);
        auto* car = GetComponent<engine::VehicleController>();
        // The travels are read before the config is applied, because KeepMountsAboveHolders needs
        // the earlier values afterwards.
        const std::vector<float> travels = car ? CarConfigApplyHelper::SuspensionTravels(*car) : std::vector<float>{};
        // Blinking and the renderer record wait for the helper's callback, so they work on the
        // configured vehicle; the handle covers a vehicle destroyed before then.
        helper->ApplyConfig(carSave, carConfigSO, [self] {
            if (!self) return;
            self->InitBlink();
            self->RecordRenderers();
        });
        if (car) CarConfigApplyHelper::KeepMountsAboveHolders(*car, travels);
    } else {
        InitBlink();
        RecordRenderers();
    }
    if (!isCarChange) return;
    if (auto* puff = GetComponent<SmokePuffController>()) puff->SpawnEffect();
}

void MultiplayerCarController::InitBlink() {
    if (!blinkController_) return;
    blinkController_->Init();
    blinkController_->StartBlink(kBlinkSeconds);
}

// Run this only while the parts are visible: after SetPartsEnabled(false) every renderer would be
// recorded as off and recovery would leave the vehicle invisible. The old list is cleared so that
// no part is entered twice.
void MultiplayerCarController::RecordRenderers() {
    renderersDictionary_.clear();
    for (engine::MeshRenderer* r : GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        renderersDictionary_.emplace_back(r, r->Enabled());
    }
}

// ---- camera ----------------------------------------------------------------

void MultiplayerCarController::ConfigCamera(engine::VehicleCamera* camera) {
    cameraController_ = camera;
    if (!camera || !marker_) return;
    if (IsCar()) {
        camera->mode = engine::VehicleCamera::Mode::SmoothFollow;
        camera->SetTarget(&GetGameObject());
        camera->distance = marker_->lookDistance;
        camera->height = marker_->lookHeight;
    } else {
        camera->mode = engine::VehicleCamera::Mode::AttachTo;
        engine::GameObject* look = marker_->lookATransform.Get();
        // An airplane without a look transform has the camera attached to the vehicle itself.
        camera->SetTarget(look ? look : &GetGameObject());
        // The airplane steers relative to the way this camera looks.
        if (auto* plane = GetComponent<PlaneController>()) plane->mainCamera = &camera->GetGameObject();
    }
    // Snap comes last, once the mode, target and distances it has to jump to are set.
    camera->Snap();
}

void MultiplayerCarController::SwitchCameraMode() {
    engine::VehicleCamera* camera = cameraController_.Get();
    if (!camera || !marker_) return;
    marker_->cameraOnTop = !marker_->cameraOnTop;
    // For an airplane only the marker's flag flips; the camera keeps its attached view.
    if (!IsCar()) return;
    const bool top = marker_->cameraOnTop;
    camera->mode = engine::VehicleCamera::Mode::SmoothFollow;
    camera->SetTarget(&GetGameObject());
    // Both values are derived from the marker, not from the camera's present ones, so repeated
    // switching does not accumulate. A distance of 6 and a height of 2 become 3 and 4 on top, then
    // 6 and 2 again.
    camera->distance = marker_->lookDistance * (top ? 0.5f : 1.0f);
    camera->height = marker_->lookHeight * (top ? 2.0f : 1.0f);
    camera->viewHeightRatio = top ? 0.1f : 0.5f;
}

// ---- resets and laps -------------------------------------------------------

void MultiplayerCarController::UpdateResetTransform(engine::Transform& node) {
    IRaceSession* session = NetGame();
    // Copies and airplanes leave the reset point alone, so while an airplane is driven the last
    // point set stays in force.
    if (!isMine_ || !IsCar() || !session) return;
    session->SetResetOf(*this, node.Position(), node.Rotation());
}

void MultiplayerCarController::ResetToCheckpoint() {
    IRaceSession* session = NetGame();
    if (!session || !session->GetPlayerGameData(ownerUserId_)) return engine::log::Error("Data not found");
    // The reset point is the local player's: another player's copy is only ever moved by his stream.
    engine::Rigidbody* body = Body();
    if (!isMine_ || !body) return;
    body->SetPosition(session->ResetPosOf(*this));
    body->SetRotation(session->ResetRotOf(*this));
    // Speed and inputs left from before the reset would carry the vehicle straight off the
    // checkpoint.
    Stop(*body);
    ZeroInputs(*vehicle_);
    if (blinkController_) blinkController_->StartBlink(kBlinkSeconds);
}

void MultiplayerCarController::OnLapFinish(FinishMode mode, engine::Transform& node) {
    // Between explosion and recovery a finish trigger is ignored, so a wreck cannot complete a
    // lap.
    if (isMarkedUnusable_) return;
    engine::log::Info("OnFinnish");
    IRaceSession* session = NetGame();
    if (isMine_ && session) session->OnLapFinish(ownerUserId_, mode, node, *this);
}

// ---- explosion -------------------------------------------------------------

void MultiplayerCarController::Explode() {
    if (!isMine_ || isMarkedUnusable_) return;
    // Marked at once, not when the call comes back: a second contact before then must not
    // start a second explosion.
    isMarkedUnusable_ = true;
    SendToAll(kOnExplode, &MultiplayerCarController::OnExplode);
}

void MultiplayerCarController::SendToAll(const char* method, void (MultiplayerCarController::*local)()) {
    // With a network object the local method is not called here; it runs when the remote call
    // arrives. Without one it runs at once, so the sequence also works for a vehicle that is not
    // networked.
    if (netObject_) return netObject_->Rpc(method);
    (this->*local)();
}

void MultiplayerCarController::OnExplode() {
    // A repeated call ends here; otherwise the effect and the owner's recovery routine would start
    // twice.
    if (exploded_) return;
    exploded_ = true;
    engine::Rigidbody* body = Body();
    if (isMine_) {
        isMarkedUnusable_ = true;
        if (vehicle_) vehicle_->SetDeactivated(true);
        if (body) Stop(*body);
        IRaceSession* session = NetGame();
        if (ScreenFX* fx = session ? session->ScreenFx() : nullptr) fx->EnableWasted();
        StartRoutine(ExplosionSequence());
    }
    if (auto* explosion = GetComponent<CarExplosionController>()) explosion->Explode();
    // Needed when ApplyConfig has not recorded the renderers yet, and it has to happen before the
    // next line hides them.
    if (renderersDictionary_.empty()) RecordRenderers();
    SetPartsEnabled(false);
    UpdateBodyMode();
}

engine::Routine MultiplayerCarController::ExplosionSequence() {
    co_await engine::WaitSeconds(kExplosionSeconds);
    // The reset comes before the recovery call, so the vehicle reappears at the checkpoint and not
    // where it blew up. The call is sent even if the reset returned early, which keeps the vehicle
    // from staying hidden.
    ResetToCheckpoint();
    SendToAll(kOnUnExplode, &MultiplayerCarController::OnUnExplode);
}

void MultiplayerCarController::OnUnExplode() {
    // Recovery without a preceding explosion is ignored, so parts are restored only after they
    // were switched off.
    if (!exploded_) return;
    exploded_ = false;
    if (isMine_) {
        isMarkedUnusable_ = false;
        if (vehicle_) vehicle_->SetDeactivated(false);
        IRaceSession* session = NetGame();
        if (ScreenFX* fx = session ? session->ScreenFx() : nullptr) fx->DisableWasted();
    }
    SetPartsEnabled(true);
    UpdateBodyMode();
}

// Works on the recorded lists, so a collider added after Awake or a renderer added after the last
// RecordRenderers is left untouched.
void MultiplayerCarController::SetPartsEnabled(bool restore) {
    Restore(collidersDictionary_, restore);
    Restore(renderersDictionary_, restore);
}

// Two independent reasons make the body kinematic. Callers change their own flag and then call
// this, so the end of an explosion does not release a body that is still held for silence, or the
// reverse.
void MultiplayerCarController::UpdateBodyMode() {
    if (engine::Rigidbody* body = Body()) body->SetKinematic(exploded_ || sync_.IsHeld());
}

void MultiplayerCarController::OnCollisionEnter(const engine::Collision& collision) {
    if (!isMine_) return;
    // A new contact of any kind restarts the fall timer, even for a car with no wheel on the
    // ground.
    if (fallKillModule_) fallKillModule_->ResetTimer(engine::Time::TimeSeconds());
    IRaceSession* session = NetGame();
    if (IsCar() || isMarkedUnusable_ || !session || !collision.collider) return;
    const int layer = collision.collider->GetGameObject().Layer();
    // The layer number picks one bit of the mask: with mask 0x100 and layer 8 the shift leaves 1
    // and the airplane explodes, while layer 7 leaves 2, whose lowest bit is 0.
    if ((session->PlaneKillingLayers() >> layer) & 1u) Explode();
}

// ---- state stream ------------------------------------------------------------

engine::net::ValueArray MultiplayerCarController::WriteStream() const {
    const std::optional<VehicleState> state = vehicle_ ? VehicleState::Of(*vehicle_) : std::nullopt;
    return state ? state->ToValues() : engine::net::ValueArray{};
}

void MultiplayerCarController::ReadStream(const engine::net::ValueArray& values, int64_t sentServerTimeMs,
                                          int64_t nowServerMs) {
    engine::Rigidbody* body = Body();
    if (isMine_ || !body) return;
    std::string error;
    const std::optional<VehicleState> state = VehicleState::FromValues(values, &error);
    if (!state) {
        // The flag limits the log to the first bad state of this vehicle; later ones are dropped
        // silently instead of filling the log at stream rate.
        if (!badStreamLogged_) {
            engine::log::Error("Bad state stream for {} of player '{}' ignored: {}", GetGameObject().Name(),
                               ownerUserId_, error);
        }
        badStreamLogged_ = true;
        return;
    }
    if (!sync_.Accept(sentServerTimeMs, engine::Time::TimeSeconds())) return;
    // The hold is checked again after Accept, so a body frozen during silence can move once it is
    // no longer held, before the new state is applied.
    UpdateBodyMode();
    state->ApplyInputs(*vehicle_);
    // Both times are server time in milliseconds, so the lag does not depend on the two clients'
    // own clocks agreeing.
    sync_.Apply(*body, *state, SyncRigidbody::LagSeconds(sentServerTimeMs, nowServerMs));
}

// ---- per frame -----------------------------------------------------------------

void MultiplayerCarController::Update() {
    if (!isMine_) return;
    if (choreCarModule_) choreCarModule_->UpdateC(engine::Time::DeltaTime());
    if (fallKillModule_) fallKillModule_->UpdateFall(engine::Time::TimeSeconds());
}

void MultiplayerCarController::FixedUpdate() {
    engine::Rigidbody* body = Body();
    if (isMine_ || !body || !sync_.HoldIfSilent(*body, engine::Time::TimeSeconds())) return;
    // Without this the last received inputs would go on acting on a copy whose owner has gone
    // silent.
    ZeroInputs(*vehicle_);
    UpdateBodyMode();
}

}  // namespace baton
