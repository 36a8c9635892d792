/*
 * Feeds the vehicle model once per physics step. While the component is enabled, a listener on the
 * scene's physics world calls PhysicsStep, which settles the burnout and the inputs, copies each
 * wheel's flags and mount into its simulation setup, and passes the list to VehicleDynamics::Step.
 * The results stay in the wheel states, where LateUpdate finds them to place the meshes and the
 * read-outs find the ground contact. Nothing is simulated until Awake has cached a body.
 */
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleDynamics.h"

namespace engine {
namespace {

// A car's centre of mass rides a few tens of centimetres above the road: its continuous
// collision sweep must stay well clear of the road below.
constexpr float kSweptSphereRadius = 0.05f;

// Where Transform::Position puts each wheel, with the matrix of their parent (the car's root, as a
// rule) built once for all the wheels that share it instead of once per wheel: building it is most
// of what placing a wheel costs.
class WheelPlacer {
public:
    glm::vec3 Position(const Transform& wheel) {
        const Transform* parent = wheel.Parent();
        if (!parent) return wheel.LocalPosition();
        // The cached matrix is not refreshed when the parent moves, so a placer may only live as
        // long as the poses stand still, here one PrepareWheels call.
        if (parent != parent_) {
            parent_ = parent;
            parentToWorld_ = parent->LocalToWorldMatrix();
        }
        return glm::vec3(parentToWorld_ * glm::vec4(wheel.LocalPosition(), 1.0f));
    }

private:
    const Transform* parent_ = nullptr;
    glm::mat4 parentToWorld_{1.0f};
};

}  // namespace

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() {
    // The callback captures this and must not outlive it. OnDisable zeroes listener_, so nothing
    // is removed twice.
    if (world_ && listener_) world_->RemoveStepListener(listener_);
}

bool VehicleController::SetTuning(const VehicleTuning& tuning) {
    if (auto problem = tuning.Problem()) {
        log::Error("Vehicle tuning rejected: {}", *problem);
        return false;
    }
    tuning_ = tuning;
    return true;
}

VehicleWheel& VehicleController::AddWheel(WheelCollider& collider, GameObject* visual) {
    size_t index = wheels_.size();
    VehicleWheel& w = wheels_.emplace_back();
    w.collider = &collider;
    w.visual = visual;
    w.steer = index < 2;
    w.handbrake = index >= 2;
    w.drive = index >= 2;
    w.SaveDefault();
    // The reference points into wheels_: the next AddWheel may reallocate the vector and leave it
    // dangling.
    return w;
}

float VehicleController::Speed() const {
    if (!body_ || !body_->Bullet()) return 0.0f;
    // The first grounded wheel in array order supplies the ground. With none it stays null and the
    // speed is relative to the world; on a platform moving along at the car's own velocity the
    // result is 0.
    const btCollisionObject* ground = nullptr;
    for (const auto& w : wheels_) {
        if (auto* c = w.collider.Get(); c && c->IsGrounded()) {
            ground = c->Sim().state.ground;
            break;
        }
    }
    return VehicleDynamics::ForwardSpeed(*body_->Bullet(), ground);
}

VehicleAudio* VehicleController::Audio() const {
    // The search runs once, even when it finds nothing, so a sound model added after the first
    // call is not picked up.
    if (!audioSearched_) {
        audio_ = GetGameObject().GetComponentInChildren<VehicleAudio>(true);
        audioSearched_ = true;
    }
    return audio_.Get();
}

float VehicleController::MaxRpm() const { return Audio() ? Audio()->MaxRpm() : 0.0f; }
float VehicleController::CurRpm() const { return Audio() ? Audio()->CurRpm() : 0.0f; }
int VehicleController::CurGear() const { return Audio() ? Audio()->CurGear() : 0; }

bool VehicleController::AllWheelsAirborne() const {
    // A wheel whose collider is gone counts as off the ground, and a car without wheels counts as
    // airborne.
    return std::none_of(wheels_.begin(), wheels_.end(),
                        [](const VehicleWheel& w) { return w.collider && w.collider->IsGrounded(); });
}

DriveType VehicleController::CarDriveType() const {
    bool all = std::all_of(wheels_.begin(), wheels_.end(), [](const VehicleWheel& w) { return w.defaultDrive; });
    if (all) return DriveType::AWD;
    if (wheels_.size() >= 2 && wheels_[0].drive && wheels_[1].defaultDrive) return DriveType::FWD;
    return DriveType::RWD;
}

void VehicleController::SetCarDriveType(DriveType type) {
    int t = static_cast<int>(type);
    if (t < 0 || t > 2) return;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        bool drives = type == DriveType::AWD || (type == DriveType::FWD ? i < 2 : i >= 2);
        // Both flags are written because leaving burnout mode reloads the defaults, which would
        // otherwise undo the new drive type.
        wheels_[i].drive = drives;
        wheels_[i].defaultDrive = drives;
    }
}

void VehicleController::SaveBurnoutDefaults() {
    for (auto& w : wheels_) w.SaveDefault();
    defaultTireFrictionBalance_ = tuning_.tireFrictionBalance;
}

void VehicleController::SetTireFrictionBalance(float v) {
    // NaN would pass through the clamp, so a value that is not finite leaves the old balance in
    // place.
    if (std::isfinite(v)) tuning_.tireFrictionBalance = std::clamp(v, 0.0f, 1.0f);
}

void VehicleController::SetBurnoutMode(bool isOn) {
    if (isOn) {
        for (size_t i = 0; i < wheels_.size(); ++i) wheels_[i].LoadBurnout(i < 2);
        tuning_.tireFrictionBalance = 1.0f;
        tuning_.tractionControl = false;
        // The inputs are overwritten as well: the same step then simulates full throttle and
        // handbrake with the foot brake released, although both pedals triggered the burnout.
        handbrakeInput_ = 1.0f;
        throttleInput_ = 1.0f;
        brakeInput_ = 0.0f;
        return;
    }
    // This runs on every simulated step without a burnout, so a lasting change to a wheel's flags
    // or to the friction balance must reach the saved defaults too.
    for (auto& w : wheels_) w.LoadDefault();
    tuning_.tractionControl = true;
    tuning_.tireFrictionBalance = defaultTireFrictionBalance_;
}

void VehicleController::Awake() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) {
        body = GetGameObject().AddComponent<Rigidbody>();
        // Only a body added here gets this mass; an existing one keeps its own.
        body->SetMass(1200.0f);
    }
    body->SetSweptSphereRadius(kSweptSphereRadius);
    body_ = body;
}

void VehicleController::OnEnable() {
    SaveBurnoutDefaults();
    // A non-zero listener_ means the callback is already registered; a second one would simulate
    // the car twice per step.
    if (listener_ || !GetScene()) return;
    world_ = PhysicsScene::SharedWorldOf(*GetScene());
    listener_ = world_->AddStepListener([this](float dt) { PhysicsStep(dt); });
}

void VehicleController::OnDisable() {
    if (world_ && listener_) world_->RemoveStepListener(listener_);
    listener_ = 0;
}

void VehicleController::BurnoutTrigger() {
    if (throttleInput_ > 0.9f && brakeInput_ > 0.9f) {
        float kmh = glm::length(body_->Velocity()) * 3.6f;
        // The whole velocity counts, sideways and vertical included: 2.5 m/s is 9 km/h and still
        // standing, 3 m/s is 10.8 km/h and ends the burnout.
        bool standing = kmh < 10.0f;
        SetBurnoutMode(standing);
        if (standing) body_->AddTorque(GetTransform().Up() * (body_->Mass() * 10.0f * steerInput_));
    } else {
        SetBurnoutMode(false);
    }
    // The finite test comes first because std::clamp returns NaN unchanged; such an input becomes
    // 0.
    throttleInput_ = std::clamp(std::isfinite(throttleInput_) ? throttleInput_ : 0.0f, -1.0f, 1.0f);
    brakeInput_ = std::clamp(std::isfinite(brakeInput_) ? brakeInput_ : 0.0f, 0.0f, 1.0f);
    handbrakeInput_ = std::clamp(std::isfinite(handbrakeInput_) ? handbrakeInput_ : 0.0f, 0.0f, 1.0f);
}

// A wheel's place on the car from the local poses between them, not through
// the world and back: far from the origin that round trip moved the centre of
// mass by rounding alone, and every move rebuilt the car's shape and dropped
// its contacts.
glm::vec3 VehicleController::InCarSpace(const Transform& wheel) const {
    const Transform* car = &GetTransform();
    if (&wheel == car) return glm::vec3(0.0f);
    glm::vec3 point = wheel.LocalPosition();  // the wheel's own rotation and scale leave its origin in place
    const Transform* t = wheel.Parent();
    // Each parent applies scale, then rotation, then translation. A wheel at (0.8, 0, 1.3) under
    // an unrotated, unscaled child at (0, 0.3, 0) ends at (0.8, 0.3, 1.3).
    for (; t && t != car; t = t->Parent()) point = t->LocalPosition() + t->LocalRotation() * (t->LocalScale() * point);
    if (t) return point;
    return glm::vec3(car->WorldToLocalMatrix() * glm::vec4(wheel.Position(), 1.0f));  // not mounted under the car
}

void VehicleController::PrepareWheels() {
    sims_.clear();
    btRigidBody& body = *body_->Bullet();
    btTransform toBody = body.getCenterOfMassTransform().inverse();
    glm::vec3 mountSum(0.0f);
    WheelPlacer placer;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        const VehicleWheel& w = wheels_[i];
        WheelCollider* c = w.collider.Get();
        if (!c) continue;
        WheelSetup& s = c->Sim().setup;
        // Front or rear follows the place in wheels_, not in sims_, so a skipped wheel does not
        // shift the others.
        s.isFront = i < 2;
        s.steer = w.steer;
        s.drive = w.drive;
        s.brake = w.brake;
        s.handbrake = w.handbrake;
        const Transform& mount = c->GetTransform();
        // The model multiplies the mount by the body's centre-of-mass transform, so it is stored
        // in that frame, while the average below is taken in the car root's space.
        s.mount = bt::ToGlm(toBody * bt::ToBt(placer.Position(mount)));
        mountSum += InCarSpace(mount);
        sims_.push_back(&c->Sim());
    }
    if (sims_.empty()) return;
    glm::vec3 com = mountSum / static_cast<float>(sims_.size()) +
                    glm::vec3(0.0f, tuning_.centerOfMassHeightOffset, tuning_.centerOfMassPosition);
    // Differences up to 0.1 mm are ignored, so rounding does not trigger the costly move.
    if (glm::length(com - body_->CenterOfMass()) > 1.0e-4f) body_->SetCenterOfMass(com);
}

void VehicleController::PhysicsStep(float dt) {
    if (!body_ || !body_->Bullet() || body_->IsKinematic()) return;
    // The burnout goes first because it changes the wheel flags that PrepareWheels copies into the
    // setups.
    BurnoutTrigger();
    PrepareWheels();
    // Only this local copy is clamped; steerInput_ keeps the value as written.
    float steer = std::clamp(std::isfinite(steerInput_) ? steerInput_ : 0.0f, -1.0f, 1.0f);
    VehicleInputs in{steer, throttleInput_, brakeInput_, handbrakeInput_};
    VehicleDynamics::Step(*world_, *body_->Bullet(), tuning_, in, sims_, dt, groundMask_, &groundTriangles_);
}

void VehicleController::LateUpdate() {
    if (placesVisuals_) PlaceVisuals();
}

void VehicleController::PlaceVisuals() {
    const Transform& car = GetTransform();
    glm::vec3 up = car.Up();
    for (const auto& w : wheels_) {
        WheelCollider* c = w.collider.Get();
        GameObject* visual = w.visual.Get();
        if (!c || !visual) continue;
        const WheelSim& sim = c->Sim();
        // How far the wheel hangs below its mount: with 0.3 m of suspension and 0.1 m of
        // compression it is 0.2 m. Compression beyond the suspension distance gives 0, so the mesh
        // never rises above the mount.
        float travel =
            sim.setup.suspensionDistance - std::clamp(sim.state.compression, 0.0f, sim.setup.suspensionDistance);
        glm::quat steer = glm::angleAxis(glm::radians(sim.state.steerAngle), glm::vec3(0, 1, 0));
        glm::quat spin = glm::angleAxis(sim.state.rotation, glm::vec3(1, 0, 0));
        // Read from the right: the wheel spins about its own axle, then steers, then takes the
        // car's rotation. With spin and steer swapped, the steered axle would tumble as the wheel
        // turns.
        visual->GetTransform().SetPositionAndRotation(c->GetTransform().Position() - up * travel,
                                                      car.Rotation() * steer * spin);
    }
}

}  // namespace engine
