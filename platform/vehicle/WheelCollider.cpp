/*
 * Guards a wheel's settings and packs its latest contact for callers. Each setter writes into
 * sim_.setup only after its checks pass, so a refused value leaves the previous one in force and
 * returns false. GetGroundHit reads sim_.state instead, which the vehicle model fills during the
 * physics step.
 */
#include "platform/vehicle/WheelCollider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

bool Finite(float v) { return std::isfinite(v); }

// Stores `value` when it is finite and at least `min` (above it when `strict`); logs otherwise.
bool SetChecked(float& field, float value, float min, bool strict, const char* what, const GameObject& owner) {
    // The finite test is what stops infinity, which would pass either comparison. With a min of 0,
    // radius and mass (strict) refuse 0, while suspension distance accepts it.
    bool valid = Finite(value) && (strict ? value > min : value >= min);
    if (!valid) {
        log::Error("Wheel {} rejected on {}: {}", what, owner.Name(), value);
        return false;
    }
    field = value;
    return true;
}

}  // namespace

bool WheelCollider::SetRadius(float metres) {
    return SetChecked(sim_.setup.radius, metres, 0.0f, true, "radius", GetGameObject());
}

bool WheelCollider::SetMass(float kg) { return SetChecked(sim_.setup.mass, kg, 0.0f, true, "mass", GetGameObject()); }

bool WheelCollider::SetSuspensionDistance(float metres) {
    return SetChecked(sim_.setup.suspensionDistance, metres, 0.0f, false, "suspension distance", GetGameObject());
}

bool WheelCollider::SetSuspensionSpring(const SuspensionSpring& spring) {
    // All three fields are checked before the store, so the spring is replaced whole or not at
    // all.
    bool valid = Finite(spring.spring) && spring.spring >= 0.0f && Finite(spring.damper) && spring.damper >= 0.0f &&
                 Finite(spring.targetPosition) && spring.targetPosition >= 0.0f && spring.targetPosition <= 1.0f;
    if (!valid) {
        log::Error("Wheel suspension spring rejected on {}", GetGameObject().Name());
        return false;
    }
    sim_.setup.spring = spring;
    return true;
}

std::optional<WheelHit> WheelCollider::GetGroundHit() const {
    const WheelState& st = sim_.state;
    if (!st.grounded) return std::nullopt;
    // The collider comes through a handle, so it can be null in a returned hit when that object
    // has gone since the step.
    return WheelHit{st.point, st.normal, st.groundCollider.Get(), st.surface, st.load, st.forwardSlip, st.sidewaysSlip};
}

}  // namespace engine
