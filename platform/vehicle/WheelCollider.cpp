#include "platform/vehicle/WheelCollider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

bool WheelCollider::SetRadius(float metres) {
    if (!Finite(metres) || metres <= 0.0f) {
        log::Error("Wheel radius rejected on {}: {}", GetGameObject().Name(), metres);
        return false;
    }
    sim_.setup.radius = metres;
    return true;
}

bool WheelCollider::SetMass(float kg) {
    if (!Finite(kg) || kg <= 0.0f) {
        log::Error("Wheel mass rejected on {}: {}", GetGameObject().Name(), kg);
        return false;
    }
    sim_.setup.mass = kg;
    return true;
}

bool WheelCollider::SetSuspensionDistance(float metres) {
    if (!Finite(metres) || metres < 0.0f) {
        log::Error("Wheel suspension distance rejected on {}: {}", GetGameObject().Name(), metres);
        return false;
    }
    sim_.setup.suspensionDistance = metres;
    return true;
}

bool WheelCollider::SetSuspensionSpring(const SuspensionSpring& spring) {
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
    return WheelHit{st.point, st.normal, st.groundCollider.Get(), st.surface, st.load, st.forwardSlip, st.sidewaysSlip};
}

}  // namespace engine
