#pragma once
// Fits a car copy's wheel set: releases the previous set, loads the saved (or
// default) wheel set by id through the CarResourceManager and puts one copy of
// it on every wheel's visual node, scaled to the wheel collider's radius.

#include <functional>
#include <string>

#include "platform/core/Handle.h"
#include "vehicles/assembly/CarResourceHandle.h"

namespace engine {
class VehicleController;
}

namespace baton {

class CarConfigSO;
class CarSave;

class WheelsApplyHelper {
public:
    /// Id of the wheel set this car copy requested last; empty at first.
    std::string prevWheelId;
    /// Runs after the wheels are fitted; may be empty.
    std::function<void()> doneCallback;

    /// Fills an empty `carSave.look.wheelId` with the car's defaultWheelId (written
    /// into the given record), then requests that set; the wheels are fitted now
    /// when it is loaded, else when the load completes (unless the controller is
    /// gone by then). A missing or failing set fits nothing and never calls back.
    void ApplyWheels(CarSave& carSave, engine::VehicleController& vc, const CarConfigSO& carConfigSo,
                     std::function<void()> callback);

    /// For each wheel in array order: removes the first child of its visual node
    /// at once, adds a copy of `model` there at local zero, turned half a turn
    /// about y on even wheels, scaled uniformly by collider radius / half the
    /// copy's mesh height; then calls doneCallback.
    void OnCarBlueprintReady(const Blueprint& model, engine::VehicleController& vc);
};

}  // namespace baton
