/*
 * Converts a vehicle's motion and driver inputs into eight network values and back. Of samples a
 * live vehicle, ToValues fixes the wire order, and FromValues reads that order by index, so the
 * two have to change together. Decoding stops at the first value that fails and gives up the whole
 * message, so a caller gets a complete state or none. ApplyInputs hands on just the four inputs;
 * moving the body is left to the caller.
 */
#include "vehicles/network/VehicleState.h"

#include "platform/physics/Rigidbody.h"
#include "vehicles/input/IVehicle.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace baton {

namespace {

using engine::net::Quat;
using engine::net::Value;
using engine::net::ValueArray;
using engine::net::Vec3;

constexpr size_t kValueCount = 8;

Value ToNet(const glm::vec3& v) { return Vec3{v.x, v.y, v.z}; }
Value ToNet(const glm::quat& q) { return Quat{q.x, q.y, q.z, q.w}; }

bool Finite(float v) { return std::isfinite(v); }

// Each axis is checked on its own, so the limit describes a cube and not a sphere: with a limit of
// 1000, (900, 900, 900) passes although its length is about 1559.
bool Within(const glm::vec3& v, float limit) {
    return std::abs(v.x) <= limit && std::abs(v.y) <= limit && std::abs(v.z) <= limit;
}

// Each reader gives false when the value has another type or holds a non-finite number.
bool Read(const Value& value, glm::vec3& out) {
    const Vec3* v = value.Get<Vec3>();
    if (!v || !Finite(v->x) || !Finite(v->y) || !Finite(v->z)) return false;
    out = glm::vec3(v->x, v->y, v->z);
    return true;
}

bool Read(const Value& value, glm::quat& out) {
    const Quat* q = value.Get<Quat>();
    if (!q || !Finite(q->x) || !Finite(q->y) || !Finite(q->z) || !Finite(q->w)) return false;
    // The glm constructor takes w first while the wire type lists it last; passing the numbers in
    // wire order would give a different rotation.
    const glm::quat read(q->w, q->x, q->y, q->z);
    const float length = glm::length(read);
    // A quaternion this short has no usable direction, and dividing by its length could give
    // non-finite numbers. Otherwise the length is divided out: x, y, z, w of 0, 0, 0, 2 becomes 0,
    // 0, 0, 1.
    if (length < 1e-6f) return false;
    out = read / length;
    return true;
}

bool Read(const Value& value, float& out) {
    const float* f = value.Get<float>();
    if (!f || !Finite(*f)) return false;
    out = *f;
    return true;
}

}  // namespace

std::optional<VehicleState> VehicleState::Of(const IVehicle& vehicle) {
    const engine::Rigidbody* body = vehicle.CachedRigidbody();
    if (!body) return std::nullopt;
    VehicleState s;
    s.position = body->Position();
    s.rotation = body->Rotation();
    s.velocity = body->Velocity();
    s.angularVelocity = body->AngularVelocity();
    s.steer = vehicle.SteerInput();
    s.throttle = vehicle.ThrottleInput();
    s.brake = vehicle.BrakeInput();
    s.handbrake = vehicle.HandbrakeInput();
    return s;
}

ValueArray VehicleState::ToValues() const {
    return {ToNet(position), ToNet(rotation), ToNet(velocity), ToNet(angularVelocity),
            Value(steer),    Value(throttle), Value(brake),    Value(handbrake)};
}

std::optional<VehicleState> VehicleState::FromValues(const ValueArray& values, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<VehicleState> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Checked before any indexing, since the reads below go up to values[7]. The text spells out
    // the 8, so it has to follow kValueCount.
    if (values.size() != kValueCount) return fail(std::to_string(values.size()) + " values instead of 8");
    VehicleState s;
    if (!Read(values[0], s.position)) return fail("bad position " + values[0].ToString());
    if (!Read(values[1], s.rotation)) return fail("bad rotation " + values[1].ToString());
    if (!Read(values[2], s.velocity)) return fail("bad velocity " + values[2].ToString());
    if (!Read(values[3], s.angularVelocity)) return fail("bad angular velocity " + values[3].ToString());
    if (!Within(s.position, kMaxCoordinate)) return fail("position out of bounds " + values[0].ToString());
    if (!Within(s.velocity, kMaxSpeed) || !Within(s.angularVelocity, kMaxSpeed))
        return fail("speed out of bounds " + values[2].ToString() + " " + values[3].ToString());
    // The order of these pointers is the wire order of the inputs: values[4] lands in steer and
    // values[7] in handbrake.
    float* inputs[4] = {&s.steer, &s.throttle, &s.brake, &s.handbrake};
    for (size_t i = 0; i < 4; ++i) {
        if (!Read(values[4 + i], *inputs[i])) return fail("bad input " + values[4 + i].ToString());
    }
    // Clamping relies on Read having refused NaN, which std::clamp would let through. An input out
    // of range is pulled in, so a throttle of 1.7 becomes 1, whereas a position out of bounds
    // costs the whole message.
    s.steer = std::clamp(s.steer, -1.0f, 1.0f);
    s.throttle = std::clamp(s.throttle, -1.0f, 1.0f);
    s.brake = std::clamp(s.brake, 0.0f, 1.0f);
    s.handbrake = std::clamp(s.handbrake, 0.0f, 1.0f);
    return s;
}

void VehicleState::ApplyInputs(IVehicle& vehicle) const {
    vehicle.SetSteerInput(steer);
    vehicle.SetThrottleInput(throttle);
    vehicle.SetBrakeInput(brake);
    vehicle.SetHandbrakeInput(handbrake);
}

}  // namespace baton
