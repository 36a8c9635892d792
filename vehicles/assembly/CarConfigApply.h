#pragma once
/// The controller half of the car record: writing a configuration onto a spawned car's
/// vehicle controller (with or without upgrades) and reading it back. Look fields are never
/// touched here (the car assembly applies them).
namespace engine {
class VehicleController;
}

namespace baton {

class CarConfig;

/// Writes the upgraded parameters, suspension, drive type and mass onto `controller`. A record
/// the controller cannot take is logged and nothing is written.
void ApplyToCar(const CarConfig& config, engine::VehicleController& controller);
/// The same as ApplyToCar with every upgrade factor taken as 1.
void ApplyToCarRaw(const CarConfig& config, engine::VehicleController& controller);
/// Reads the controller's current parameters back into `config` as base values. The controller
/// must have at least one wheel. Ids, levels and look are left as they are.
void CopyFromCar(CarConfig& config, const engine::VehicleController& controller);

}  // namespace baton
