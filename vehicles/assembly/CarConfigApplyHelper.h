#pragma once
// Dresses a copy of a car model for one owned car: tuned values onto the vehicle
// controller, paint, body-part variants, wheels. Sits on the model's root next
// to the vehicle controller; may be applied any number of times.

#include <functional>
#include <vector>

#include "data/CarPropTarget.h"
#include "platform/core/Component.h"
#include "vehicles/assembly/TuningPartsApplyHelper.h"
#include "vehicles/assembly/WheelsApplyHelper.h"

namespace engine {
class VehicleController;
}

namespace baton {

class CarConfigSO;
class CarSave;

class CarConfigApplyHelper : public engine::Component {
public:
    TuningPartsApplyHelper tuningPartsApply;
    WheelsApplyHelper wheelsApply;

    /// In order: the save laid over a copy of the car's catalogue config goes
    /// onto the controller; "_HSV" = (colorHsv, 0) in a property block on every
    /// mesh renderer active now; body parts; wheels (only with a controller).
    /// `callback` (may be empty) runs when the wheels are fitted. A save whose id
    /// is not in `templatesConfigs` logs "Car config not found: <id>" and applies
    /// nothing. `save.look.wheelId` is filled in when empty.
    void ApplyConfig(CarSave& save, const CarConfigSO& templatesConfigs, std::function<void()> callback);

    /// Variants of a body part on this model; -1 for any non-part target.
    int GetPartsCount(CarPropTarget target) const;

    /// Sets "_HSV" on every active mesh renderer of `root` and its children.
    static void Paint(engine::GameObject& root, const glm::vec3& colorHsv);

    /// Suspension travel of every wheel of `car`, in wheel order, metres.
    static std::vector<float> SuspensionTravels(const engine::VehicleController& car);
    /// An assembled car's wheel mounts sit one suspension travel above the wheel holders, so a
    /// hanging wheel shows at its holder. Dressing the car changes the travel: this moves each
    /// mount by its wheel's change since `before` (SuspensionTravels taken before dressing), or
    /// the car would stand too low (or too high) on its wheels.
    static void KeepMountsAboveHolders(engine::VehicleController& car, const std::vector<float>& before);
};

}  // namespace baton
