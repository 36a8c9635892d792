#include "platform/vehicle/VehicleDynamics.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Collider.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriangleCache.h"
#include "platform/tuning/VehicleTuning.h"
#include "platform/vehicle/WheelSim.h"

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr int kMaxWheels = 16;
constexpr int kIterations = 4;
// Peak force of a tyre without grip (a burnout's rear wheels), N: keeps the slip finite.
constexpr float kMinPeakForce = 1.0f;
// Hold speed of an engine without a power band (forceCurveShape 0), m/s: it still moves the car.
constexpr float kMinHoldSpeed = 0.5f;
// Slip past the peak that an assist of ratio 0 allows (see Assist).
constexpr float kAssistSlack = 1.0f;

struct Frame {
    btTransform com;
    btVector3 up, forward, right, gravity;
    float mass = 0.0f;
};

// The body `object` is when it moves (its velocity counts in a wheel's slip), else nullptr.
const btRigidBody* MovingBody(const btCollisionObject* object) {
    const btRigidBody* body = object ? btRigidBody::upcast(object) : nullptr;
    if (!body || (body->getInvMass() == 0.0f && !body->isKinematicObject())) return nullptr;
    return body;
}

btVector3 VelocityAt(const btRigidBody& body, const btVector3& point) {
    return body.getVelocityInLocalPoint(point - body.getCenterOfMassPosition());
}

btVector3 VelocityAt(const btCollisionObject* object, const btVector3& point) {
    const btRigidBody* body = MovingBody(object);
    return body ? VelocityAt(*body, point) : btVector3(0, 0, 0);
}

float Rise(float sigma) { return sigma < 1.0f ? sigma * (2.0f - sigma) : 1.0f; }

float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// Where a wheel looks for the ground: from its centre when the suspension is fully compressed,
// lifted by one radius so the sweep starts clear of the ground, down by `length` (the travel of
// the wheel's centre); a ray reaches further, to find the plane a sphere would touch.
struct WheelRay {
    btVector3 mount, start;
    btVector3 arm;  // the mount from the centre of mass
    float length = 0.0f;
    float reach = 0.0f;  // of the cast itself
};

WheelRay RayOf(const Frame& fr, const WheelSetup& s) {
    WheelRay r;
    r.mount = fr.com * bt::ToBt(s.mount);
    r.arm = r.mount - fr.com.getOrigin();
    r.start = r.mount + fr.up * s.radius;
    r.length = s.suspensionDistance + s.radius;
    r.reach = s.sphereCast ? r.length : r.length + s.radius / 0.1f;
    return r;
}

// Every wheel's ray for one step, found once for the ground query, the casts, the springs, the
// steering and the aerodynamics. Held on the stack up to kMaxWheels wheels.
class WheelRays {
public:
    WheelRays(const Frame& fr, std::span<WheelSim* const> wheels) {
        WheelRay* rays = local_;
        if (wheels.size() > static_cast<size_t>(kMaxWheels)) {
            spill_.resize(wheels.size());
            rays = spill_.data();
        }
        for (size_t i = 0; i < wheels.size(); ++i) rays[i] = RayOf(fr, wheels[i]->setup);
        rays_ = {rays, wheels.size()};
    }
    WheelRays(const WheelRays&) = delete;
    WheelRays& operator=(const WheelRays&) = delete;

    const WheelRay& operator[](size_t i) const { return rays_[i]; }

private:
    WheelRay local_[kMaxWheels];
    std::vector<WheelRay> spill_;
    std::span<const WheelRay> rays_;
};

// What every wheel's cast may meet, found once for the whole car.
struct Ground {
    std::vector<const btCollisionObject*> objects;
    const TriangleCache* triangles = nullptr;  // the meshes' triangles near the wheels, when the car keeps them
};

Ground GroundNear(const PhysicsWorld& world, const Frame& fr, std::span<WheelSim* const> wheels, const WheelRays& rays,
                  const CastFilter& filter, TriangleCache* triangles) {
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (size_t i = 0; i < wheels.size(); ++i) {
        const WheelSim* w = wheels[i];
        const WheelRay& r = rays[i];
        const btVector3 pad(w->setup.radius, w->setup.radius, w->setup.radius);
        for (const btVector3& p : {r.start, r.start - fr.up * r.reach}) {
            lo.setMin(p - pad);
            hi.setMax(p + pad);
        }
    }
    Ground ground{world.Overlapping(bt::ToGlm(lo), bt::ToGlm(hi), filter), triangles};
    if (triangles) triangles->Cover(ground.objects, lo, hi);
    return ground;
}

// The nearest hit along a wheel's ray. The ground under a wheel on its suspension lies within the
// ray's first part (up to ground 60 degrees steep), which is looked at first: a hit there is the
// nearest of the whole ray, and a short ray is much cheaper to follow through a track's
// triangles. Only when it meets nothing is the rest of the ray (from just before its end) looked at.
std::optional<PhysicsHit> NearestOnRay(const PhysicsWorld& world, const Ground& ground, const glm::vec3& start,
                                       const glm::vec3& down, float near, float reach,
                                       const btCollisionObject* likely) {
    if (auto hit = world.RaycastAmong(ground.objects, start, down, near, likely, ground.triangles)) return hit;
    const float restFrom = near * 0.999f;
    auto rest =
        world.RaycastAmong(ground.objects, start + down * restFrom, down, reach - restFrom, likely, ground.triangles);
    if (rest) rest->distance += restFrom;
    return rest;
}

// The first ground the wheel meets along its ray (distance: the travel of the wheel's centre).
// Ground steeper than about 84 degrees is not stood on.
std::optional<PhysicsHit> WheelCast(const PhysicsWorld& world, const WheelSim& w, const WheelRay& r,
                                    const glm::vec3& up, const Ground& ground, const CastFilter& filter) {
    const WheelSetup& s = w.setup;
    const glm::vec3 start = bt::ToGlm(r.start);
    if (s.sphereCast) {
        auto hit = world.SphereCast(start, s.radius, -up, r.length, filter);
        if (!hit || glm::dot(hit->normal, up) < 0.1f) return std::nullopt;
        return hit;
    }
    auto hit = NearestOnRay(world, ground, start, -up, r.length + 2.0f * s.radius, r.reach, w.state.ground);
    if (!hit) return std::nullopt;
    float cosine = glm::dot(hit->normal, up);
    if (cosine < 0.1f) return std::nullopt;
    hit->distance -= s.radius / cosine;  // where a sphere on that plane would touch it
    if (hit->distance > r.length) return std::nullopt;
    hit->distance = std::max(hit->distance, 0.0f);
    return hit;
}

void CastSuspension(const PhysicsWorld& world, const Frame& fr, WheelSim& w, const WheelRay& r, const Ground& ground,
                    const CastFilter& filter) {
    const WheelSetup& s = w.setup;
    WheelState& st = w.state;
    auto hit = WheelCast(world, w, r, bt::ToGlm(fr.up), ground, filter);
    if (!hit) {
        st.grounded = false;
        st.compression = 0.0f;
        st.load = 0.0f;
        st.ground = nullptr;
        st.groundCollider.Reset();
        st.center = bt::ToGlm(r.mount - fr.up * s.suspensionDistance);
        return;
    }
    st.grounded = true;
    st.point = hit->point;
    st.normal = hit->normal;
    st.ground = hit->object;
    // Kept while the wheel stays on the same collider: a new handle shares (counts) its life anchor.
    if (st.groundCollider.Get() != hit->collider) st.groundCollider = hit->collider;
    st.surface = hit->owner ? hit->owner->Surface() : SurfaceKind::Hard;
    st.compression = r.length - hit->distance;
    st.center = bt::ToGlm(r.start - fr.up * hit->distance);
}

float SpringLoad(const btRigidBody& body, const Frame& fr, const WheelSim& w, const WheelRay& r) {
    const WheelSetup& s = w.setup;
    const WheelState& st = w.state;
    btVector3 relative = body.getVelocityInLocalPoint(r.arm);
    if (const btRigidBody* ground = MovingBody(st.ground)) relative -= VelocityAt(*ground, r.mount);
    float compressionSpeed = -relative.dot(fr.up);
    float d = s.suspensionDistance;
    float force = s.spring.spring * (st.compression - s.spring.targetPosition * d) + s.spring.damper * compressionSpeed;
    if (st.compression > d) force += 10.0f * s.spring.spring * (st.compression - d);  // bump stop
    return std::clamp(force, 0.0f, fr.mass * 100.0f);
}

void ApplyAntiRoll(float antiRoll, std::span<WheelSim* const> wheels) {
    for (size_t left = 0; left + 1 < wheels.size() && left < 4; left += 2) {
        WheelState& a = wheels[left]->state;
        WheelState& b = wheels[left + 1]->state;
        auto travel = [](const WheelSim& w) {
            return w.state.grounded ? std::min(w.state.compression, w.setup.suspensionDistance) : 0.0f;
        };
        float rate = 0.5f * (wheels[left]->setup.spring.spring + wheels[left + 1]->setup.spring.spring);
        float roll = antiRoll * rate * (travel(*wheels[left]) - travel(*wheels[left + 1]));
        if (a.grounded) a.load = std::max(0.0f, a.load + roll);
        if (b.grounded) b.load = std::max(0.0f, b.load - roll);
    }
}

struct Shares {
    float driveFront = 0.0f, driveRear = 0.0f;  // per driven wheel
    float brakeFront = 0.0f, brakeRear = 0.0f;  // per braked wheel
};

float Split(float total, float frontShare, int front, int rear, bool isFront) {
    if (front == 0 && rear == 0) return 0.0f;
    if (front == 0) return isFront ? 0.0f : total / rear;
    if (rear == 0) return isFront ? total / front : 0.0f;
    return isFront ? total * frontShare / front : total * (1.0f - frontShare) / rear;
}

Shares ComputeShares(const VehicleTuning& t, std::span<WheelSim* const> wheels) {
    int df = 0, dr = 0, bf = 0, br = 0;
    for (auto* w : wheels) {
        (w->setup.isFront ? df : dr) += w->setup.drive;
        (w->setup.isFront ? bf : br) += w->setup.brake;
    }
    return {Split(1.0f, t.driveBalance, df, dr, true), Split(1.0f, t.driveBalance, df, dr, false),
            Split(1.0f, t.brakeBalance, bf, br, true), Split(1.0f, t.brakeBalance, bf, br, false)};
}

// The engine's pull at `vx`: the full drive force up to the hold speed, then constant power (force
// x speed stays the same, as when a gearbox shifts up), cut off smoothly toward the top speed.
float DriveForce(const VehicleTuning& t, const VehicleInputs& in, float share, float vx) {
    if (in.throttle == 0.0f || share == 0.0f) return 0.0f;
    float direction = Sign(in.throttle);
    float vmax = in.throttle > 0.0f ? t.maxSpeedForward : t.maxSpeedReverse;
    float speed = std::max(vx * direction, 0.0f);
    float ratio = vmax > 0.0f ? std::min(speed / vmax, 1.0f) : 1.0f;
    float hold = std::max(t.forceCurveShape * VehicleDynamics::kHoldSpeedPerShape, kMinHoldSpeed);
    float power = speed > hold ? hold / speed : 1.0f;
    return in.throttle * t.maxDriveForce * share * power * VehicleDynamics::Limiter(ratio);
}

// Assist (traction control, anti-lock): lets a demand past the tyre's peak only up to a slip of
// 1 + (1 - ratio) x kAssistSlack, so ratio 1 holds the tyre at its peak and 0 leaves it (at a slip
// of 2 a tyre already slides at nearly its lowest grip). A cap, not a share of the excess: a
// stronger engine or brake behind the same assist never slides the tyre further.
float Assist(float force, float forceAtPeak, float ratio) {
    float limit = forceAtPeak * (1.0f + (1.0f - ratio) * kAssistSlack);
    return std::abs(force) <= limit ? force : Sign(force) * limit;
}

float SteerAngle(const btRigidBody& body, const Frame& fr, const VehicleTuning& t, const WheelRay& r, float steer) {
    float angle = steer * t.maxSteerAngle;
    btVector3 v = body.getVelocityInLocalPoint(r.arm);
    float vf = v.dot(fr.forward);
    if (vf < 3.0f || t.steeringAssistRatio <= 0.0f) return angle;
    return VehicleDynamics::AssistedSteer(angle, v.dot(fr.right), vf, t.steeringAssistRatio);
}

void SpinInAir(const VehicleTuning& t, const VehicleInputs& in, const Shares& sh, WheelSim& w, float dt) {
    WheelState& st = w.state;
    const WheelSetup& s = w.setup;
    st.forwardSlip = st.sidewaysSlip = st.combinedSlip = st.slipSpeed = 0.0f;
    if ((s.handbrake && in.handbrake > 0.5f) || (s.brake && in.brake > 0.1f)) {
        st.angularVelocity = 0.0f;
        return;
    }
    float inertia = 0.5f * s.mass * s.radius * s.radius;
    float share = s.isFront ? sh.driveFront : sh.driveRear;
    if (s.drive && in.throttle != 0.0f && inertia > 0.0f) {
        float limit = (in.throttle > 0.0f ? t.maxSpeedForward : t.maxSpeedReverse) / s.radius;
        st.angularVelocity += in.throttle * t.maxDriveForce * share * s.radius / inertia * dt;
        st.angularVelocity = std::clamp(st.angularVelocity, -limit, limit);
        return;
    }
    st.angularVelocity *= std::max(0.0f, 1.0f - 0.5f * dt);
}

// The ground takes the opposite of what the wheel applies when it is a body that impulses move.
void PushGround(const btRigidBody* ground, const btVector3& impulse, const btVector3& point) {
    if (ground && ground->getInvMass() > 0.0f)
        const_cast<btRigidBody*>(ground)->applyImpulse(-impulse, point - ground->getCenterOfMassPosition());
}

// One grounded wheel's tyre during a step. Prepared once from the step's starting
// velocities, then solved a few times as sequential impulses so the wheels that
// share the body converge together (a locked axle alone holds the whole car).
// Prepare sets every field: the step's array of them is left as it is until then.
struct Contact {
    WheelSim* wheel;
    const btRigidBody* ground;  // when it moves
    btVector3 f, side, point;
    btVector3 arm;  // the point from the body's centre of mass
    float drive, resist, braking, lateralCap, available, locked;
    float accX, accY;  // force applied so far this step, N
    // How much an impulse at the contact along f and along side changes the velocity there, times
    // the step: the body's mass and pose stay as they are through the step's iterations.
    float denominatorX, denominatorY;
    // What gravity adds along f and side over the step, m/s.
    float gravityX, gravityY;
};

// The velocity of the body relative to the ground at the contact.
inline btVector3 SlipVelocity(const btRigidBody& body, const Contact& c) {
    btVector3 v = body.getVelocityInLocalPoint(c.arm);
    return c.ground ? v - VelocityAt(*c.ground, c.point) : v;
}

// btRigidBody::computeImpulseDenominator with the contact's arm, already at hand.
inline float ImpulseDenominator(const btRigidBody& body, const btVector3& arm, const btVector3& direction) {
    btVector3 vec = (arm.cross(direction) * body.getInvInertiaTensorWorld()).cross(arm);
    return body.getInvMass() + direction.dot(vec);
}

// The wheel's heading on the car's plane, `delta` radians right of the car's forward axis. An
// unsteered wheel needs neither the cosine nor the sine: cos ±0 = 1 and sin ±0 = ±0 exactly.
btVector3 Heading(const Frame& fr, float delta) {
    float cosine = delta == 0.0f ? 1.0f : std::cos(delta);
    float sine = delta == 0.0f ? delta : std::sin(delta);
    return fr.forward * cosine + fr.right * sine;
}

Contact Prepare(const btRigidBody& body, const Frame& fr, const VehicleTuning& t, const VehicleInputs& in,
                const Shares& sh, WheelSim& w, float dt) {
    const WheelSetup& s = w.setup;
    WheelState& st = w.state;
    Contact c;
    c.wheel = &w;
    c.ground = MovingBody(st.ground);
    btVector3 n = bt::ToBt(st.normal);
    c.point = bt::ToBt(st.point);
    c.arm = c.point - fr.com.getOrigin();
    btVector3 heading = Heading(fr, st.steerAngle * kDegToRad);
    c.f = heading - n * n.dot(heading);
    if (c.f.fuzzyZero()) c.f = fr.forward;
    c.f.normalize();
    c.side = n.cross(c.f);
    c.denominatorX = ImpulseDenominator(body, c.arm, c.f) * dt;
    c.denominatorY = ImpulseDenominator(body, c.arm, c.side) * dt;
    c.gravityX = fr.gravity.dot(c.f) * dt;
    c.gravityY = fr.gravity.dot(c.side) * dt;
    btVector3 v = SlipVelocity(body, c);
    float vx = v.dot(c.f);
    float vy = v.dot(c.side);
    c.accX = c.accY = 0.0f;

    float share = s.isFront ? t.tireFrictionBalance : 1.0f - t.tireFrictionBalance;
    float balance = std::min(1.0f, 2.0f * share);
    float groundFriction = st.ground ? st.ground->getFriction() : 1.0f;
    float grip = st.load * t.tireFriction * balance * groundFriction;

    // The tyre passes on at most its grip along the road: past that it slides, whatever its stiffness.
    float peakX = std::max(grip, kMinPeakForce);
    c.drive = s.drive ? DriveForce(t, in, s.isFront ? sh.driveFront : sh.driveRear, vx) : 0.0f;
    if (t.tractionControl) c.drive = Assist(c.drive, peakX, t.tractionControlRatio);
    float pedal = s.brake ? in.brake * t.maxBrakeForce * (s.isFront ? sh.brakeFront : sh.brakeRear) : 0.0f;
    pedal = std::abs(Assist(pedal, peakX, t.brakeAssistRatio));
    c.locked = s.handbrake ? in.handbrake : 0.0f;
    float handbrake = c.locked * std::max(t.maxBrakeForce, 2.0f * grip);
    float rolling = t.rollingResistance * st.load * std::clamp(std::abs(vx) / 0.5f, 0.0f, 1.0f);
    c.resist = pedal + handbrake + rolling;
    // A pedal pressed on a standing car holds it without counting as slip.
    c.braking = pedal * std::clamp(std::abs(vx) / 0.5f, 0.0f, 1.0f);

    float sigmaX = (std::abs(c.drive) + c.braking) / peakX + c.locked * std::abs(vx) / t.maxDriveSlip;
    // Below its peak the tyre creeps by its stiffness: maxDriveSlip at the ForceToMaxSlip forces.
    float creep = std::abs(c.drive) / t.driveForceToMaxSlip + c.braking / t.brakeForceToMaxSlip;
    float slipAngle = std::atan2(std::abs(vy), std::max(std::abs(vx), 1.0f)) / kDegToRad;
    float sigmaY = slipAngle / VehicleDynamics::kPeakSlipAngle;
    float bias = s.isFront ? 1.0f + (0.5f - t.handlingBias) : 1.0f - (0.5f - t.handlingBias);
    float lowSpeed = std::clamp(std::abs(vx) / 2.0f, 0.0f, 1.0f);
    c.lateralCap = grip * bias * (1.0f + (Rise(sigmaY) - 1.0f) * lowSpeed);
    float sigma = std::sqrt(sigmaX * sigmaX + sigmaY * sigmaY);
    float peak = sigma <= 1.0f ? 1.0f
                               : VehicleDynamics::kSlideGrip +
                                     (1.0f - VehicleDynamics::kSlideGrip) * std::exp(-2.0f * (sigma - 1.0f));
    c.available = grip * std::max(1.0f, bias) * peak;

    st.forwardSlip = sigmaX;
    st.sidewaysSlip = sigmaY;
    st.combinedSlip = sigma;
    st.slipSpeed = Sign(c.drive - c.braking * Sign(vx)) * std::min(std::max(creep, c.locked), 1.0f) * t.maxDriveSlip;
    return c;
}

// Returns whether the tyre's force changed: when no tyre's did over a whole pass, every later pass
// would apply nothing but zero impulses.
bool Solve(btRigidBody& body, Contact& c, float dt) {
    btVector3 v = SlipVelocity(body, c);
    // Velocities as gravity will have changed them by the end of the step: no slope creep.
    float vx = v.dot(c.f) + c.gravityX;
    float vy = v.dot(c.side) + c.gravityY;
    float stopX = c.accX - vx / c.denominatorX;
    float stopY = c.accY - vy / c.denominatorY;
    float fx = c.drive + std::clamp(stopX - c.drive, -c.resist, c.resist);
    float fy = std::clamp(stopY, -c.lateralCap, c.lateralCap);
    float magnitude = std::sqrt(fx * fx + fy * fy);
    if (magnitude > c.available && magnitude > 0.0f) {
        fx *= c.available / magnitude;
        fy *= c.available / magnitude;
    }
    if (fx == c.accX && fy == c.accY) return false;
    btVector3 impulse = (c.f * (fx - c.accX) + c.side * (fy - c.accY)) * dt;
    c.accX = fx;
    c.accY = fy;
    body.applyImpulse(impulse, c.arm);
    PushGround(c.ground, impulse, c.point);
    return true;
}

void Spin(const VehicleTuning& t, const Contact& c, float vx, float dt) {
    const WheelSetup& s = c.wheel->setup;
    WheelState& st = c.wheel->state;
    float inertia = 0.5f * s.mass * s.radius * s.radius;
    float unused = std::abs(c.drive) - std::abs(c.accX);
    if (c.locked > 0.5f) {
        st.angularVelocity = 0.0f;
    } else if (c.drive != 0.0f && unused > 0.05f * std::abs(c.drive) && inertia > 0.0f) {
        // The tyre cannot pass the drive on: the excess spins the wheel up.
        float limit = 2.0f * std::max(t.maxSpeedForward, t.maxSpeedReverse) / s.radius;
        st.angularVelocity =
            std::clamp(st.angularVelocity + Sign(c.drive) * unused * s.radius / inertia * dt, -limit, limit);
    } else {
        st.angularVelocity = (vx + st.slipSpeed) / s.radius;
    }
}

void ApplyAero(btRigidBody& body, const Frame& fr, const VehicleTuning& t, std::span<WheelSim* const> wheels,
               const WheelRays& rays, float dt) {
    btVector3 v = body.getLinearVelocity();
    float speed = v.length();
    if (speed > 1.0e-4f) {
        float drag = std::min(t.aeroDrag * speed * speed * dt, speed * fr.mass);  // never reverses the body
        body.applyCentralImpulse(-v / speed * drag);
    }
    float vf = v.dot(fr.forward);
    float down = t.aeroDownforce * vf * vf * dt;
    btVector3 front(0, 0, 0), rear(0, 0, 0);
    int nf = 0, nr = 0;
    for (size_t i = 0; i < wheels.size(); ++i) {
        bool isFront = wheels[i]->setup.isFront;
        (isFront ? front : rear) += rays[i].mount;
        ++(isFront ? nf : nr);
    }
    if (nf == 0 || nr == 0 || down <= 0.0f) return;
    body.applyImpulse(-fr.up * down * t.aeroBalance, front / nf - fr.com.getOrigin());
    body.applyImpulse(-fr.up * down * (1.0f - t.aeroBalance), rear / nr - fr.com.getOrigin());
}

}  // namespace

void VehicleDynamics::Step(PhysicsWorld& world, btRigidBody& body, const VehicleTuning& tuning, const VehicleInputs& in,
                           std::span<WheelSim* const> wheels, float dt, uint32_t groundMask, TriangleCache* triangles) {
    if (!(dt > 0.0f) || wheels.empty() || body.getInvMass() <= 0.0f) return;
    Frame fr;
    fr.com = body.getCenterOfMassTransform();
    const btMatrix3x3& basis = fr.com.getBasis();
    fr.up = basis * btVector3(0, 1, 0);
    fr.forward = basis * btVector3(0, 0, 1);
    fr.right = basis * btVector3(1, 0, 0);
    fr.gravity = body.getGravity();
    fr.mass = 1.0f / body.getInvMass();
    CastFilter filter{groundMask, false, &body};
    const WheelRays rays(fr, wheels);
    const Ground ground = GroundNear(world, fr, wheels, rays, filter, triangles);
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelSim& w = *wheels[i];
        CastSuspension(world, fr, w, rays[i], ground, filter);
        w.state.load = w.state.grounded ? SpringLoad(body, fr, w, rays[i]) : 0.0f;
    }
    ApplyAntiRoll(tuning.antiRoll, wheels);
    Shares shares = ComputeShares(tuning, wheels);
    Contact contacts[kMaxWheels];
    int count = 0;
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelSim& w = *wheels[i];
        WheelState& st = w.state;
        st.steerAngle = w.setup.steer ? SteerAngle(body, fr, tuning, rays[i], in.steer) : 0.0f;
        if (!st.grounded || count == kMaxWheels) {
            SpinInAir(tuning, in, shares, w, dt);
            continue;
        }
        btVector3 suspension = fr.up * st.load * dt;
        body.applyImpulse(suspension, bt::ToBt(st.center) - fr.com.getOrigin());
        PushGround(MovingBody(st.ground), suspension, bt::ToBt(st.point));
        contacts[count++] = Prepare(body, fr, tuning, in, shares, w, dt);
    }
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        bool changed = false;
        for (int i = 0; i < count; ++i) changed |= Solve(body, contacts[i], dt);
        if (!changed) break;
    }
    for (int i = 0; i < count; ++i) Spin(tuning, contacts[i], SlipVelocity(body, contacts[i]).dot(contacts[i].f), dt);
    for (auto* w : wheels) w->state.rotation = Turned(w->state.rotation, w->state.angularVelocity * dt);
    ApplyAero(body, fr, tuning, wheels, rays, dt);
}

float VehicleDynamics::AssistedSteer(float angle, float side, float forward, float ratio) {
    // Most of the time the car travels well within the peak slip of the steer angle, where the
    // clamp leaves the angle as it is: that is known without the arc tangent, as |atan x| <= |x|,
    // with a margin far above the rounding of either side.
    constexpr float kMargin = 0.01f;  // degrees
    bool within = std::abs(angle) + std::abs(side) / forward / kDegToRad <= kPeakSlipAngle - kMargin;
    float assisted = angle;
    if (!within) {
        float travel = std::atan2(side, forward) / kDegToRad;
        assisted = std::clamp(angle, travel - kPeakSlipAngle, travel + kPeakSlipAngle);
    }
    return angle + (assisted - angle) * ratio;
}

float VehicleDynamics::Turned(float rotation, float angle) {
    // fmod is exact and leaves an angle below a full turn as it is, so it is called only past
    // one; below two turns its result is the angle less one turn, which the subtraction gives
    // exactly (the two lie within a factor of two).
    constexpr float kTurn = 6.2831853f;
    float turned = rotation + angle;
    float size = std::abs(turned);
    if (size < kTurn) return turned;
    if (size < 2.0f * kTurn) return std::copysign(size - kTurn, turned);
    return std::fmod(turned, kTurn);
}

float VehicleDynamics::Limiter(float ratio) {
    // Below this ratio, ratio^k lies under half the spacing of floats just below 1 (0.33^16 =
    // 1.9e-8 < 2^-25 = 3.0e-8): 1 minus it rounds to exactly 1, so the power is not computed.
    constexpr float kUnfelt = 0.33f;
    return ratio < kUnfelt ? 1.0f : 1.0f - std::pow(ratio, kLimiterSharpness);
}

float VehicleDynamics::ForwardSpeed(const btRigidBody& body, const btCollisionObject* ground) {
    btVector3 forward = body.getCenterOfMassTransform().getBasis() * btVector3(0, 0, 1);
    btVector3 v = body.getLinearVelocity() - VelocityAt(ground, body.getCenterOfMassPosition());
    return v.dot(forward);
}

}  // namespace engine
