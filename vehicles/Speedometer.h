#pragma once
// The driving HUD's gauge: every frame, after the cars moved, it reads the bound
// vehicle's speed (m/s), rpm and gear and shows them. The session that spawns
// the local car binds it and sets the full scales once.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class VehicleController;
}

namespace baton {

class Speedometer : public engine::Component {
public:
    /// The car shown (set by the session; a destroyed car stops the readings).
    engine::Handle<engine::VehicleController> vehicle;

    virtual void SetSpeed(float metresPerSecond) = 0;
    virtual void SetRpm(float rpm) = 0;
    virtual void SetMaxRpm(float rpm) = 0;
    virtual void SetMaxSpeed(float metresPerSecond) = 0;
    virtual void SetGear(int gear) = 0;

    void LateUpdate() override;
};

}  // namespace baton
