#pragma once
/// The designers' car test: builds a car from a configuration on a flat, straight
/// test ground in a headless scene of its own and measures how it drives. Every
/// figure comes from a fresh scene, so one test cannot disturb the next. Runs at the
/// game's fixed step (1/60 s); deterministic.
#include <optional>
#include <string>

#include "data/CarConfig.h"

namespace baton {

struct CarTestFigures {
    /// Highest speed reached at full throttle on the straight, m/s.
    float topSpeed = 0.0f;
    /// Seconds from standstill to 100 km/h; nothing when the car never gets there.
    std::optional<float> zeroTo100;
    /// Metres from 100 km/h (or the car's top speed, when lower) to a stop at full brake.
    float brake100To0 = 0.0f;
    /// Steady lateral acceleration at full steer while holding 20 m/s, in g.
    float lateralGAt20 = 0.0f;

    /// "top_speed_mps: X" and the other three, one figure a line.
    std::string Report() const;
};

class CarTestBench {
public:
    /// `config` is written onto the test car with ApplyToCar (upgrades included).
    static CarTestFigures Run(const CarConfig& config);
    /// Each measurement on its own.
    static float TopSpeed(const CarConfig& config, float maxSeconds = 120.0f);
    static std::optional<float> ZeroTo(const CarConfig& config, float speed, float maxSeconds = 60.0f);
    static float BrakeDistance(const CarConfig& config, float fromSpeed);
    static float LateralG(const CarConfig& config, float speed);
};

}  // namespace baton
