// The engine synthesiser, rendered offline and measured: its pitch follows the rpm, the
// pedal brightens it, slipping tyres squeal, and it never leaves -1..1.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/EngineSynth.h"

namespace engine {
namespace {

std::vector<float> Render(EngineSynth& synth, const EngineSoundInputs& in, double seconds) {
    synth.SetInputs(in);
    std::vector<float> out(static_cast<std::size_t>(seconds * EngineSynth::kSampleRate));
    synth.Render(out.data(), static_cast<int>(out.size()));
    return out;
}

/// Normalised autocorrelation of the last half of `s` (where the smoothing has settled) at `lag`.
double Correlation(const std::vector<float>& s, int lag) {
    double sum = 0.0, a = 0.0, b = 0.0;
    for (std::size_t i = s.size() / 2; i + lag < s.size(); ++i) {
        sum += s[i] * s[i + lag];
        a += s[i] * s[i];
        b += s[i + lag] * s[i + lag];
    }
    return sum / std::sqrt(a * b + 1e-12);
}

/// The fundamental, Hz: the shortest period between 1/1000 s and 1/20 s whose correlation comes
/// within 10 % of the best one (so a period is not mistaken for a multiple of itself).
double Pitch(const std::vector<float>& s) {
    const int minLag = EngineSynth::kSampleRate / 1000, maxLag = EngineSynth::kSampleRate / 20;
    std::vector<double> r(maxLag + 1, 0.0);
    double best = 0.0;
    for (int lag = minLag; lag <= maxLag; ++lag) best = std::max(best, r[lag] = Correlation(s, lag));
    for (int lag = minLag + 1; lag < maxLag; ++lag) {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            return static_cast<double>(EngineSynth::kSampleRate) / lag;
        }
    }
    return 0.0;
}

/// Share of the energy of the last half of `s` between `lowHz` and `highHz` (a plain DFT in
/// 10 Hz steps over 2205 samples, a tenth of a second).
double BandShare(const std::vector<float>& s, double lowHz, double highHz) {
    const std::size_t n = EngineSynth::kSampleRate / 10, start = s.size() - n;
    auto power = [&](double hz) {
        double re = 0.0, im = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double w = 6.283185307179586 * hz * i / EngineSynth::kSampleRate;
            re += s[start + i] * std::cos(w);
            im += s[start + i] * std::sin(w);
        }
        return re * re + im * im;
    };
    double band = 0.0, total = 1e-12;
    for (double hz = 10.0; hz < 5000.0; hz += 10.0) {
        const double p = power(hz);
        total += p;
        if (hz >= lowHz && hz <= highHz) band += p;
    }
    return band / total;
}

TEST(EngineSynth, PitchRisesWithRpmAtTheFiringFrequency) {
    double last = 0.0;
    for (float rpm : {1500.0f, 3000.0f, 5400.0f}) {
        EngineSynth synth(4);
        EngineSoundInputs in;
        in.rpm = rpm;
        in.gasPedalPressed = true;
        const double pitch = Pitch(Render(synth, in, 0.6));
        SCOPED_TRACE(rpm);
        // Four cylinders, four strokes: two firings per turn of the crank. The half-order beat
        // of the uneven cylinders makes the sound repeat once a turn: rpm / 60 Hz.
        EXPECT_NEAR(pitch, rpm / 60.0, 0.04 * rpm / 60.0);
        EXPECT_GT(pitch, last);
        last = pitch;
    }
}

TEST(EngineSynth, ThePedalBrightensTheSoundAndTyreSlipAddsASqueal) {
    EngineSynth offPedal(6), onPedal(6), sliding(6);
    EngineSoundInputs in;
    in.rpm = 3000.0f;
    const auto off = Render(offPedal, in, 0.5);
    in.gasPedalPressed = true;
    const auto on = Render(onPedal, in, 0.5);
    in.tyreSlip = 1.8f;
    const auto squeal = Render(sliding, in, 0.5);
    // Firing at 150 Hz: the pedal moves energy into the upper harmonics.
    EXPECT_GT(BandShare(on, 400, 5000), 1.3 * BandShare(off, 400, 5000));
    // The squeal whistles around 950 Hz.
    EXPECT_GT(BandShare(squeal, 700, 1500), 3.0 * BandShare(on, 700, 1500));
}

TEST(EngineSynth, AGearChangeDipsTheLevelAndTheOutputStaysInRange) {
    EngineSynth synth(8);
    EngineSoundInputs in;
    in.rpm = 5500.0f;
    in.gasPedalPressed = true;
    auto rms = [](const std::vector<float>& s) {
        double sum = 0.0;
        for (std::size_t i = s.size() / 2; i < s.size(); ++i) sum += s[i] * s[i];
        return std::sqrt(sum / (s.size() / 2));
    };
    auto pulling = Render(synth, in, 0.4);
    in.shifting = true;
    auto shifting = Render(synth, in, 0.4);
    EXPECT_LT(rms(shifting), 0.8 * rms(pulling));
    for (const auto* s : {&pulling, &shifting}) {
        for (float v : *s) ASSERT_LE(std::abs(v), 1.0f);
    }
}

}  // namespace
}  // namespace engine
