#pragma once
/// The airplane: a rigid body that always flies forward at `forwardSpeed` and turns
/// by setting its angular velocity directly every physics step. throttleInput
/// pitches (positive lowers the nose), steerInput yaws and banks; both are taken
/// relative to the main camera's horizontal heading so the controls stay intuitive
/// whatever the airplane's attitude. Deactivated, it is not flown at all.
///
/// Angles in degrees unless noted; speeds in m/s. The main camera is set by the
/// session that flies the plane; without one the plane's own forward stands in.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "vehicles/input/IVehicle.h"

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace baton {

class PlaneController : public engine::Component, public IVehicle {
public:
    /// When set, its local position becomes the body's centre of mass (at Start).
    engine::Handle<engine::GameObject> COM;
    /// The camera whose forward steering is relative to.
    engine::Handle<engine::GameObject> mainCamera;
    float forwardSpeed = 10.0f;   ///< cruise speed, m/s, and the velocity change allowed per second
    float rotationSpeed = 10.0f;  ///< degrees per second of pitch (throttle) and yaw (steer)
    float rollSpeed = 10.0f;      ///< gain of the bank correction
    float rotSpring = 1.0f;       ///< gain of the turn demanded in a step
    float rotDampfer = 1.0f;      ///< fraction of the angular velocity removed each step

    /// The main camera's forward direction.
    glm::vec3 Forward() const;

    float SteerInput() const override { return steer_; }
    void SetSteerInput(float v) override { steer_ = v; }
    float ThrottleInput() const override { return throttle_; }
    void SetThrottleInput(float v) override { throttle_ = v; }
    float BrakeInput() const override { return brake_; }
    void SetBrakeInput(float v) override { brake_ = v; }
    float HandbrakeInput() const override { return handbrake_; }
    void SetHandbrakeInput(float v) override { handbrake_ = v; }
    engine::Rigidbody* CachedRigidbody() const override { return body_.Get(); }
    bool Deactivated() const override { return deactivated_; }
    void SetDeactivated(bool v) override { deactivated_ = v; }
    /// Nothing updates it: the gauges and the touch input always see a standing plane.
    float Speed() const override { return 0.0f; }
    float MaxSpeed() const override { return 400.0f; }
    float MaxRpm() const override { return 1.0f; }
    float CurRpm() const override { return 1.0f; }
    int CurGear() const override { return 0; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    /// One step of `dt` seconds (FixedUpdate with the fixed step).
    void Fly(float dt);

private:
    engine::Handle<engine::Rigidbody> body_;
    float steer_ = 0.0f, throttle_ = 0.0f, brake_ = 0.0f, handbrake_ = 0.0f;
    bool deactivated_ = false;
};

}  // namespace baton
