#pragma once
/// Tells a car from an airplane on the root of every race vehicle and carries how the
/// follow camera frames it: a car is trailed at `lookDistance` behind and `lookHeight`
/// above it, an airplane carries the camera on its look point.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace baton {

enum class VehicleType { Car = 0, Airplane = 1 };

class VehicleMarker : public engine::Component {
public:
    VehicleType vehicleType = VehicleType::Car;
    /// Where an airplane carries the camera (a node of the airplane; unused for cars).
    engine::Handle<engine::GameObject> lookATransform;
    float lookDistance = 10.0f;  ///< metres behind a car
    float lookHeight = 3.5f;     ///< metres above a car
    /// Whether the high camera view is selected.
    bool cameraOnTop = false;

    bool IsCar() const { return vehicleType == VehicleType::Car; }
};

}  // namespace baton
