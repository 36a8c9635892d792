#pragma once
/// A test aid that keeps a car in a standing burnout every frame: handbrake and
/// throttle full, brake off, all grip on the front, traction control off, the front
/// wheels held and the rear ones free.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class VehicleController;
}

namespace baton {

class BurnoutTestInput : public engine::Component {
public:
    engine::Handle<engine::VehicleController> car;

    void Update() override;
};

}  // namespace baton
