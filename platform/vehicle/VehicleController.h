#pragma once
/// A car: the component on the root of a car model that drives its Rigidbody
/// with our vehicle model (VehicleDynamics, parameters in VehicleTuning.h) every
/// physics step, over an ordered array of wheels (0-1 front, 2 on rear).
///
/// Besides the model it carries what the game adds to a car: the driving inputs,
/// the deactivation flag, the drive-type mapping onto the wheels, and the burnout
/// (standing spin): at the start of every physics step, before the simulation,
/// both pedals above 0.9 below 10 km/h switch the burnout on (front wheels held,
/// rear wheels driven without grip, traction control off) and add a spin torque of
/// mass x 10 x steer N·m about the car's up axis; otherwise the configured flags,
/// friction balance and traction control come back. Then the inputs are clamped.
///
/// Ownership: the controller does not own the wheels' objects or the body; it
/// requires a Rigidbody on its object (adds one in Awake when missing).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriangleCache.h"
#include "platform/tuning/VehicleTuning.h"
#include "platform/vehicle/VehicleWheel.h"

namespace engine {

class Rigidbody;
class VehicleAudio;

class VehicleController : public Component {
public:
    VehicleController();
    ~VehicleController() override;

    // --- Tuning ---
    const VehicleTuning& Tuning() const { return tuning_; }
    /// Replaces every tuning parameter; refused with "Vehicle tuning rejected: <name>"
    /// in the log when one is not a finite number in its range (the old values stay).
    bool SetTuning(const VehicleTuning& tuning);
    /// Layers the wheels stand on (casts skip the others).
    uint32_t GroundMask() const { return groundMask_; }
    void SetGroundMask(uint32_t mask) { groundMask_ = mask; }

    // --- Wheels ---
    std::vector<VehicleWheel>& Wheels() { return wheels_; }
    const std::vector<VehicleWheel>& Wheels() const { return wheels_; }
    /// Appends a wheel with the default flags of its position: wheels 0-1 steer,
    /// wheels 2 on have the handbrake; drive follows the current drive type.
    VehicleWheel& AddWheel(WheelCollider& collider, GameObject* visual = nullptr);

    // --- Inputs (stored as written; clamped at the start of each step) ---
    float SteerInput() const { return steerInput_; }
    void SetSteerInput(float v) { steerInput_ = v; }
    float ThrottleInput() const { return throttleInput_; }
    void SetThrottleInput(float v) { throttleInput_ = v; }
    float BrakeInput() const { return brakeInput_; }
    void SetBrakeInput(float v) { brakeInput_ = v; }
    float HandbrakeInput() const { return handbrakeInput_; }
    void SetHandbrakeInput(float v) { handbrakeInput_ = v; }

    /// Whether LateUpdate puts the wheel meshes where the wheels are (on by default). A world
    /// nothing draws (a headless race) turns it off: the meshes are only ever looked at.
    bool PlacesVisuals() const { return placesVisuals_; }
    void SetPlacesVisuals(bool place) { placesVisuals_ = place; }

    /// Set while the car is exploded; the simulation itself does not read it.
    bool Deactivated() const { return deactivated_; }
    void SetDeactivated(bool v) { deactivated_ = v; }

    // --- Read-outs ---
    Rigidbody* CachedRigidbody() const { return body_.Get(); }
    /// Signed speed along the car's forward axis relative to what it stands on, m/s.
    float Speed() const;
    /// The forward top speed parameter, m/s.
    float MaxSpeed() const { return tuning_.maxSpeedForward; }
    /// From the engine sound model among the car's children (0 / 0 / 0 without one).
    float MaxRpm() const;
    float CurRpm() const;
    int CurGear() const;
    VehicleAudio* Audio() const;
    /// True when every wheel is off the ground.
    bool AllWheelsAirborne() const;
    bool AnyWheelGrounded() const { return !AllWheelsAirborne(); }

    // --- Drive type and burnout ---
    /// AWD when every wheel's default drive flag is set, FWD when wheel 0 drives and
    /// wheel 1's default drive flag is set, RWD otherwise.
    DriveType CarDriveType() const;
    /// Sets each wheel's drive and default drive flags; values outside 0..2 change nothing.
    void SetCarDriveType(DriveType type);
    /// Records each wheel's flags and the current friction balance as the burnout defaults.
    void SaveBurnoutDefaults();
    void SetBurnoutMode(bool isOn);
    float DefaultTireFrictionBalance() const { return defaultTireFrictionBalance_; }
    void SetDefaultTireFrictionBalance(float v) { defaultTireFrictionBalance_ = v; }
    /// Writes the live friction balance and traction-control switch (burnout logic, tools).
    void SetTireFrictionBalance(float v);
    void SetTractionControl(bool on) { tuning_.tractionControl = on; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void PhysicsStep(float dt);
    void BurnoutTrigger();
    void PrepareWheels();
    glm::vec3 InCarSpace(const Transform& wheel) const;
    void PlaceVisuals();

    VehicleTuning tuning_;
    std::vector<VehicleWheel> wheels_;
    std::vector<WheelSim*> sims_;
    uint32_t groundMask_ = kAllLayers;
    TriangleCache groundTriangles_;  // the ground's triangles near the wheels, kept between steps
    float steerInput_ = 0.0f;
    float throttleInput_ = 0.0f;
    float brakeInput_ = 0.0f;
    float handbrakeInput_ = 0.0f;
    bool deactivated_ = false;
    bool placesVisuals_ = true;
    float defaultTireFrictionBalance_ = 0.5f;
    Handle<Rigidbody> body_;
    mutable Handle<VehicleAudio> audio_;
    mutable bool audioSearched_ = false;
    std::shared_ptr<PhysicsWorld> world_;
    int listener_ = 0;
};

}  // namespace engine
