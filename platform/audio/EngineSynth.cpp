/*
 * Builds mono engine sound sample by sample from a harmonic tone, pulsed exhaust noise and tyre
 * squeal, then bends the mix through tanh so it stays within 0.8. Render fixes its targets once
 * per call and eases the controls toward them at every sample, so Engine and Squeal work from
 * smoothed values. Phases, filters and noise state carry over between calls, which keeps
 * consecutive blocks continuous. Both parts draw from one noise sequence, so adding or reordering
 * draws changes the output.
 */
#include "platform/audio/EngineSynth.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kDt = 1.0f / EngineSynth::kSampleRate;

/// One-pole smoothing coefficient for a time constant of `seconds`.
constexpr float Smoothing(float seconds) { return kDt / (seconds + kDt); }
/// One-pole low-pass coefficient for a cutoff of `hz`.
float LowPass(float hz) { return 1.0f - std::exp(static_cast<float>(-kTwoPi) * hz * kDt); }

}  // namespace

// Xorshift maps zero to zero, so a zero seed would turn the noise into a constant -1.
EngineSynth::EngineSynth(int cylinders, std::uint32_t seed)
    : cylinders_(std::clamp(cylinders, 1, 16)), noiseState_(seed == 0 ? 1u : seed) {}

void EngineSynth::SetCylinders(int cylinders) { cylinders_ = std::clamp(cylinders, 1, 16); }

// Each cylinder fires once in two turns: 6000 rpm with 4 cylinders gives 100 x 4 x 0.5 = 200 Hz.
float EngineSynth::FiringFrequency() const { return rpm_ / 60.0f * static_cast<float>(cylinders_) * 0.5f; }

float EngineSynth::Noise() {
    // xorshift32: cheap, and the same sequence on every machine.
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

void EngineSynth::UpdateWeights(float rpmShare) {
    // Harmonic k of the firing frequency weighs 1 / k^tilt: a low tilt (load) is bright.
    const float tilt = 2.3f - 1.3f * load_ - 0.3f * rpmShare;
    // Harmonics from 0.45 of the sample rate (9922.5 Hz) upward get weight zero, before they could
    // fold back as false tones. Firing at 1400 Hz puts the limit near 7.09, which drops the
    // eighth. The 1 Hz floor avoids dividing by zero at 0 rpm.
    const float nyquistShare = 0.45f * EngineSynth::kSampleRate / std::max(FiringFrequency(), 1.0f);
    for (int k = 1; k <= kHarmonics; ++k) {
        weights_[k - 1] = static_cast<float>(k) < nyquistShare ? std::pow(static_cast<float>(k), -tilt) : 0.0f;
    }
}

float EngineSynth::Engine(float rpmShare) {
    // One turn spans two firings, so the half-order beat and the harmonics share one counter and
    // cannot drift apart.
    phase_ += 0.5 * FiringFrequency() * kDt;
    phase_ -= std::floor(phase_);
    const double firingPhase = 2.0 * phase_;
    // sin(k x) for k = 1.. by the recurrence sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x).
    const double x = kTwoPi * firingPhase;
    const double twoCos = 2.0 * std::cos(x);
    double previous = 0.0;
    double current = std::sin(x);
    float tone = 0.3f * static_cast<float>(std::sin(kTwoPi * phase_));  // the half-order beat
    for (float weight : weights_) {
        tone += weight * static_cast<float>(current);
        const double next = twoCos * current - previous;
        previous = current;
        current = next;
    }
    // Exhaust: noise pulsed at every firing, darker at low rpm and off load.
    const float pulsePhase = static_cast<float>(firingPhase - std::floor(firingPhase));
    const float pulse = std::pow(1.0f - pulsePhase, 4.0f);
    const float cutoff = 250.0f + 1800.0f * load_ + 1400.0f * rpmShare;
    exhaustLow_ += LowPass(cutoff) * (Noise() - exhaustLow_);
    exhaustBand_ += LowPass(120.0f) * (exhaustLow_ - exhaustBand_);
    const float exhaust = (exhaustLow_ - exhaustBand_) * pulse * (0.8f + 1.6f * load_);
    // Lifting off at high rpm: unburnt fuel pops in the exhaust now and then.
    const float overrun = (1.0f - load_) * std::max(rpmShare - 0.45f, 0.0f);
    // Scaling by kDt turns a rate per second into a chance per sample: load 0 at an rpm share of
    // 0.95 gives 0.5 x 6 = 3 pops a second on average.
    if ((Noise() * 0.5f + 0.5f) < overrun * 6.0f * kDt) crackle_ = 0.6f + 0.4f * Noise();
    crackle_ *= 0.995f;
    return tone * (0.55f + 0.45f * load_) + 1.4f * exhaust + crackle_ * Noise() * 0.5f;
}

float EngineSynth::Squeal() {
    if (squeal_ < 1e-4f) return 0.0f;
    wobblePhase_ += 5.3 * kDt;
    const float wobble = static_cast<float>(std::sin(kTwoPi * wobblePhase_));
    squealNoise_ += LowPass(30.0f) * (Noise() - squealNoise_);
    const float hz = 950.0f + 120.0f * wobble + 400.0f * squealNoise_;
    squealPhase_ += hz * kDt;
    squealPhase_ -= std::floor(squealPhase_);
    const float whistle = static_cast<float>(std::sin(kTwoPi * squealPhase_));
    return squeal_ * (0.5f * whistle + 0.15f * Noise());
}

void EngineSynth::Render(float* out, int frames) {
    const float maxRpm = std::max(limits_.maxRpm, 1000.0f);
    const float rpmTarget = std::clamp(inputs_.rpm, 0.0f, maxRpm * 1.05f);
    const float loadTarget = inputs_.gasPedalPressed && !inputs_.shifting ? 1.0f : 0.0f;
    const float levelTarget = inputs_.shifting ? 0.55f : 1.0f;
    // Slip of 0.9 or less gives 0, 1.3 gives 0.5, and 1.7 or more gives 1.
    const float squealTarget = std::clamp((inputs_.tyreSlip - 0.9f) / 0.8f, 0.0f, 1.0f);
    for (int i = 0; i < frames; ++i) {
        rpm_ += Smoothing(0.025f) * (rpmTarget - rpm_);
        load_ += Smoothing(0.06f) * (loadTarget - load_);
        level_ += Smoothing(0.03f) * (levelTarget - level_);
        squeal_ += Smoothing(0.08f) * (squealTarget - squeal_);
        const float rpmShare = std::clamp(rpm_ / maxRpm, 0.0f, 1.0f);
        // The count restarts with each call, so a block never begins on weights left from the
        // previous one.
        if (i % 32 == 0) UpdateWeights(rpmShare);
        const float loudness = (0.35f + 0.65f * std::pow(rpmShare, 0.7f)) * (0.65f + 0.35f * load_) * level_;
        const float mix = 0.45f * loudness * Engine(rpmShare) + 0.7f * Squeal();
        out[i] = std::tanh(1.5f * mix) * 0.8f;
    }
}

}  // namespace engine
