#pragma once
/// The engine sound model of a car: turns the driven wheels' spin into engine
/// rpm and a gear every frame, for the gauges and the engine-sound synthesiser.
/// Lives on the car or one of its children; reads the VehicleController above it.
///
/// Each frame: W = mean spin of the driven wheels (rad/s; without a driven wheel the
/// sound stops and the read-outs hold); the wheel rpm follows W x 57.29578 / 6 at no
/// more than wheelRpmChangeRateLimit rpm per second; r = wheel rpm x wheelsToEngineRatio
/// gives the gear and base rpm (neutral below 1 wheel rpm, reverse below 0, first gear
/// up to gearUpRpm - idleRpm, then one gear per gearUpRpm - gearDownRpm of rpm); the
/// engine rpm eases toward it at the gear-up or gear-down rate chosen on the last gear
/// change, the throttle rpm toward throttle x throttleRpmBoost at the same rate.
#include "platform/core/Component.h"

namespace engine {

class VehicleController;

class VehicleAudio : public Component {
public:
    // Designer settings (defaults of a new component).
    float idleRpm = 800.0f;       ///< rpm
    float maxRpm = 7000.0f;       ///< top of the rpm scale, rpm
    float gearUpRpm = 6000.0f;    ///< engine rpm at which the next gear engages
    float gearDownRpm = 3500.0f;  ///< engine rpm just after an up-shift
    int numberOfGears = 5;
    float wheelsToEngineRatio = 12.0f;        ///< engine rpm per wheel rpm
    float wheelRpmChangeRateLimit = 5000.0f;  ///< wheel rpm per second
    float gearUpRate = 5.0f;                  ///< rpm smoothing after an up-shift, 1/s
    float gearDownRate = 8.0f;                ///< rpm smoothing after a down-shift, 1/s
    float throttleRpmBoost = 600.0f;          ///< rpm added at full throttle

    float MaxRpm() const { return maxRpm; }
    float CurRpm() const { return engineRpm_ + throttleRpm_; }
    /// The throttle's share of CurRpm (throttle x throttleRpmBoost, eased), rpm.
    float ThrottleRpm() const { return throttleRpm_; }
    int CurGear() const { return gear_; }
    float WheelRpm() const { return wheelRpm_; }
    /// False while no wheel drives (the engine sound is stopped).
    bool IsPlaying() const { return playing_; }

    /// Advances the model by one frame of `dt` seconds from the car's wheels and throttle.
    void Advance(const VehicleController& car, float dt);
    /// The same from a driven-wheel spin (rad/s) and a throttle input; for tests and tools.
    void AdvanceFrom(float meanDrivenWheelSpin, float throttleInput, float dt);

    void Update() override;

private:
    float wheelRpm_ = 0.0f;
    float engineRpm_ = 0.0f;
    float throttleRpm_ = 0.0f;
    float rate_ = 5.0f;
    int gear_ = 0;
    int previousGear_ = 0;
    bool playing_ = false;
};

}  // namespace engine
