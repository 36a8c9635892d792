#pragma once
/// Drives a car's engine-sound generator from the vehicle simulation, so any generator that
/// takes these inputs sounds like the car. Sits on the car or one of its children; the car is
/// the nearest object above it (or itself) with a VehicleController, whose engine sound model
/// (VehicleAudio) gives the rpm and the gear.
///
/// When it starts (the vehicle's engine sound model makes no sound of its own, so there is
/// nothing of the vehicle's to silence): every EngineSoundGenerator on the car gets the model's top rpm as its rpm
/// limit and the controller's forward top speed as its top speed (and a cylinder count for
/// the car's mass: 4 below 1100 kg, 6 below 1600 kg, 8 from there); the current gear is
/// remembered.
///
/// Every frame from the second on (after every Update, so the model has moved on), for the
/// car's one generator while it is enabled (a car with several generators gets no feed):
///   rpm        = the model's rpm without its throttle part (CurRpm - ThrottleRpm);
///   speed      = the car's signed forward speed, x -2 while the gear is -1 (m/s);
///   reversing  = the gear is -1;
///   gas pedal  = throttleInput > 0 (held as it is while a shift is in progress), forced on
///                when throttleInput < 0 and off when it is exactly 0;
///   tyre slip  = the largest combined slip of the car's wheels.
/// Gear change: when the gear differs from the remembered one and releaseGasAtShift is on,
/// the generator is marked shifting with the pedal released for shiftTime seconds; then the
/// mark is cleared and the new gear remembered (at once when the option is off).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class EngineSoundGenerator;
class VehicleController;
}  // namespace engine

namespace baton {

class EngineSoundFeed : public engine::Component {
public:
    bool releaseGasAtShift = true;
    float shiftTime = 0.2f;  ///< seconds of game time

    /// The generator that is fed, or null (none, several, or not started yet).
    engine::EngineSoundGenerator* Generator() const;
    engine::VehicleController* Car() const { return car.Get(); }
    /// True while a gear change is being played.
    bool Shifting() const { return shifting; }

    /// Cylinders the feed gives the engine of a car of `massKg`.
    static int CylindersFor(float massKg);

    void Start() override;
    void LateUpdate() override;

private:
    void Feed(engine::EngineSoundGenerator& generator);
    engine::Routine Shift();

    engine::Handle<engine::VehicleController> car;
    std::vector<engine::Handle<engine::EngineSoundGenerator>> generators;
    int rememberedGear = 0;
    bool shifting = false;
    bool gasPedalPressed = false;
    bool firstFrame = true;
};

}  // namespace baton
