#pragma once
/// One entry of a car's ordered wheel array: the wheel's collider, the node that
/// shows it, and its steer / drive / brake / handbrake flags with the defaults a
/// burnout returns to. Positions 0 and 1 are the front axle, 2 on the rear.
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/vehicle/WheelCollider.h"

namespace engine {

class VehicleWheel {
public:
    Handle<WheelCollider> collider;
    /// The wheel's model node, turned and spun by the controller every frame (optional).
    Handle<GameObject> visual;
    bool steer = false;
    bool drive = false;
    bool brake = true;
    bool handbrake = false;
    /// The drive flag of the configured car (set with the drive type).
    bool defaultDrive = false;

    bool DefaultHandbrake() const { return defaultHandbrake; }
    /// Defaults := the current drive and handbrake flags.
    void SaveDefault() {
        defaultDrive = drive;
        defaultHandbrake = handbrake;
    }
    /// Current drive and handbrake flags := the defaults.
    void LoadDefault() {
        drive = defaultDrive;
        handbrake = defaultHandbrake;
    }
    /// Burnout flags: a front wheel holds (handbrake, no drive), a rear wheel spins.
    void LoadBurnout(bool isFront) {
        handbrake = isFront;
        drive = !isFront;
    }

private:
    bool defaultHandbrake = false;
};

}  // namespace engine
