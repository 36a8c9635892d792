#pragma once
// Design-time collection of wheel sets: copies the wheel model of each rigged
// car into a wheel set "Wheel_<n>" under its own object (n = the car's list
// position). Run by designers (baton-tool models collect-wheels).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class VehicleController;
}

namespace baton {

class CarWheelsConfigHelper : public engine::Component {
public:
    std::vector<engine::Handle<engine::VehicleController>> vehicles;
    int startIndex = 0;

    /// For each vehicle from startIndex: the first child of its first wheel's
    /// visual node, copied here at local zero and unit scale as "Wheel_<n>".
    /// Returns the copies (cars without a fitted wheel are skipped, logged).
    std::vector<engine::GameObject*> CollectWheels();
};

}  // namespace baton
