#pragma once
/// LongJumpLandingTrigger: the touchdown sensor the long jump fits to the car for one jump
/// (it goes with the car when the car is destroyed). It reports once, whichever comes first:
/// - a collider of the car's body starts touching a collider whose object lies on floorLayer:
///   OnLanding(car position); the car keeps its speed;
/// - any wheel of the car is on the ground (whatever the ground's layer), checked every physics
///   step: OnLanding(car position) and the car stops dead where it touched down.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class VehicleController;
}

namespace baton {

class StuntPointsController;

class LongJumpLandingTrigger : public engine::Component {
public:
    engine::Handle<StuntPointsController> stuntPointsController;
    int floorLayer = 0;

    bool Used() const { return used; }

    /// Finds the car on its own object.
    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Report();

    engine::Handle<engine::VehicleController> car;
    bool used = false;
};

}  // namespace baton
