#pragma once
/// The engine-sound synthesiser: a car engine made from its rpm, rendered sample by sample.
///
/// The sound is built the way an engine makes it:
///   - a tone at the firing frequency (rpm / 60 x cylinders / 2, four-stroke) with its
///     harmonics, whose upper partials grow with load (pedal down: brighter, harsher;
///     pedal up: darker), and a quieter half-order partial that gives the uneven beat of the
///     individual cylinders;
///   - exhaust noise, low-passed at a cutoff that rises with rpm and load and pulsed at each
///     firing, with crackles when the pedal is lifted at high rpm;
///   - a dip in level and load while a gear change is in progress;
///   - tyre squeal, a wavering whistle over band-limited noise, once the tyres' combined slip
///     passes the peak of their grip curve.
/// Inputs are smoothed over a few tens of milliseconds, so steps in them never click.
/// Deterministic: the same inputs give the same samples.
#include <cstdint>

namespace engine {

/// What the engine does now (written by the car's engine-sound feed every frame).
struct EngineSoundInputs {
    float rpm = 800.0f;  ///< engine rpm
    /// Road speed, m/s (the feed passes the signed forward speed, x -2 while reversing).
    float speed = 0.0f;
    bool reversing = false;
    bool gasPedalPressed = false;
    /// Set for the moment of a gear change, with the pedal released.
    bool shifting = false;
    /// The largest combined slip of the grounded wheels (1 = the peak of the tyre's grip).
    float tyreSlip = 0.0f;
};

/// What the engine can do (given once, when the car starts).
struct EngineSoundLimits {
    float maxRpm = 7000.0f;  ///< the rpm limit
    float maxSpeed = 50.0f;  ///< the car's top speed, m/s
};

class EngineSynth {
public:
    static constexpr int kSampleRate = 22050;
    /// Harmonics of the firing frequency in the tone.
    static constexpr int kHarmonics = 8;

    explicit EngineSynth(int cylinders = 4, std::uint32_t seed = 1);

    int Cylinders() const { return cylinders_; }
    /// 1..16; takes effect at the next sample.
    void SetCylinders(int cylinders);
    void SetInputs(const EngineSoundInputs& inputs) { inputs_ = inputs; }
    void SetLimits(const EngineSoundLimits& limits) { limits_ = limits; }
    const EngineSoundInputs& Inputs() const { return inputs_; }
    const EngineSoundLimits& Limits() const { return limits_; }

    /// Renders `frames` mono samples in -1..1 to `out`.
    void Render(float* out, int frames);
    /// The firing frequency of the smoothed rpm, Hz.
    float FiringFrequency() const;

private:
    float Noise();
    void UpdateWeights(float rpmShare);
    float Engine(float rpmShare);
    float Squeal();

    int cylinders_;
    EngineSoundInputs inputs_;
    EngineSoundLimits limits_;
    std::uint32_t noiseState_;
    // Smoothed controls.
    float rpm_ = 800.0f;
    float load_ = 0.0f;
    float level_ = 0.0f;
    float squeal_ = 0.0f;
    // Oscillator and filter state.
    double phase_ = 0.0;  ///< of the half-order partial, 0..1 (two firings per turn)
    double squealPhase_ = 0.0;
    double wobblePhase_ = 0.0;
    float exhaustLow_ = 0.0f;
    float exhaustBand_ = 0.0f;
    float squealNoise_ = 0.0f;
    float crackle_ = 0.0f;
    float weights_[kHarmonics] = {};  ///< of the firing harmonics, updated every 32 samples
};

}  // namespace engine
