#pragma once
/// Puts the local player's car back on its last checkpoint when it has had no wheel on the
/// ground and touched nothing for fallKillDelay seconds (it fell off the track or lies on its
/// roof). Owned by the car's MultiplayerCarController; runs on the owner only, once per frame.
#include "platform/core/Handle.h"

namespace engine {
class VehicleController;
}

namespace baton {

class IRaceCar;

class FallKillModule {
public:
    static constexpr float fallKillDelay = 3.0f;  ///< seconds

    /// `carController` must outlive the module (it owns it).
    FallKillModule(engine::VehicleController& car, IRaceCar& carController, double now);

    double lastGroundTime = 0.0;  ///< game time, seconds
    engine::Handle<engine::VehicleController> car;
    IRaceCar& carController;

    /// `now` is the game time, seconds.
    void UpdateFall(double now);
    void ResetTimer(double now) { lastGroundTime = now; }
};

}  // namespace baton
