/*
 * Synthesises the effects from formulas instead of loading them. Each recipe is a function of time
 * that Make samples, normalises and wraps as 16-bit mono audio. Build maps an enum value to its
 * recipe, and Clip caches the result, so Play and PlayAt pay for the synthesis only on the first
 * request for an effect. The cache is filled without a lock, so calls must not overlap across
 * threads.
 */
#include "platform/audio/SoundEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"

namespace engine {
namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

// Deterministic noise, so every run makes the same effects.
struct Noise {
    std::uint32_t state = 0x9E3779B9u;
    float operator()() {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in this kind of generator. The remaining
        // 0..16777215 divided by 2^23 and shifted by one lies in -1 up to just below 1.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

constexpr float kPeak = 0.85f;  // every effect peaks here: loud, with room before clipping

/// A clip of `seconds`, sample i = wave(t) with t in seconds, scaled to peak at kPeak.
std::shared_ptr<AudioClip> Make(const char* name, float seconds, const std::function<float(float)>& wave) {
    // The count is truncated: 0.01 s gives 220 samples.
    std::vector<float> values(static_cast<std::size_t>(seconds * kRate));
    // A tiny floor instead of zero, so that a silent wave does not divide by zero below.
    float peak = 1e-6f;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Called once per sample in time order; the noise recipes rely on this because they carry
        // filter state from one call to the next.
        values[i] = wave(static_cast<float>(i) / kRate);
        peak = std::max(peak, std::abs(values[i]));
    }
    std::vector<std::int16_t> samples(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The loudest sample lands on about 27852 of 32767. An overall gain in a recipe therefore
        // cancels out; only the ratios between its parts are heard.
        samples[i] = static_cast<std::int16_t>(std::lround(values[i] / peak * kPeak * 32767.0f));
    }
    return AudioClip::FromSamples(name, kRate, 1, std::move(samples));
}

/// Attack and release ramps of `edge` seconds over a length of `seconds`.
float Envelope(float t, float seconds, float edge) { return std::clamp(std::min(t, seconds - t) / edge, 0.0f, 1.0f); }

float Sine(float hz, float t) { return static_cast<float>(std::sin(kTwoPi * hz * t)); }

std::shared_ptr<AudioClip> Click() {
    // The decay reaches exp(-5), under 1%, by the end, so no release ramp is needed.
    return Make("Click", 0.01f, [](float t) { return 0.6f * Sine(2400.0f, t) * std::exp(-t * 500.0f); });
}

std::shared_ptr<AudioClip> Beep(const char* name, float hz, float seconds) {
    return Make(name, seconds, [=](float t) {
        return 0.5f * Envelope(t, seconds, 0.01f) * (Sine(hz, t) + 0.25f * Sine(2.0f * hz, t));
    });
}

std::shared_ptr<AudioClip> Collision() {
    Noise noise;
    float low = 0.0f;
    return Make("Collision", 0.4f, [=](float t) mutable {
        // One-pole low-pass: moves a quarter of the way towards each new noise value.
        low += 0.25f * (noise() - low);
        // Time also multiplies the falling frequency, so the heard pitch is 70 - 80t: from 70 Hz
        // down to 38 Hz at 0.4 s.
        const float thump = Sine(70.0f - 40.0f * t, t) * std::exp(-t * 14.0f);
        const float rattle = low * std::exp(-t * 9.0f) + 0.3f * Sine(520.0f, t) * std::exp(-t * 25.0f);
        return 0.9f * thump + 0.7f * rattle;
    });
}

std::shared_ptr<AudioClip> Explosion() {
    Noise noise;
    float low = 0.0f;
    float lower = 0.0f;
    return Make("Explosion", 1.8f, [=](float t) mutable {
        low += 0.08f * (noise() - low);
        lower += 0.02f * (low - lower);
        const float blast = std::min(t / 0.01f, 1.0f) * std::exp(-t * 2.2f);
        const float boom = Sine(45.0f * std::exp(-t), t) * std::exp(-t * 3.0f);
        return 1.6f * blast * (low + 2.5f * lower) + 0.6f * boom;
    });
}

std::shared_ptr<AudioClip> Horn() {
    const float seconds = 0.6f;
    return Make("Horn", seconds, [=](float t) {
        // Two slightly detuned reedy tones, as a car's pair of horns.
        float v = 0.0f;
        for (float hz : {415.0f, 520.0f}) {
            // Odd harmonics 1, 3 and 5 at strength 1/k, the start of a square wave's series.
            for (int k = 1; k <= 5; k += 2) v += Sine(hz * static_cast<float>(k), t) / static_cast<float>(k);
        }
        return 0.28f * Envelope(t, seconds, 0.02f) * v;
    });
}

std::shared_ptr<AudioClip> Build(SoundEffect effect) {
    switch (effect) {
        case SoundEffect::Click:
            return Click();
        case SoundEffect::CountdownBeep:
            return Beep("CountdownBeep", 880.0f, 0.18f);
        case SoundEffect::CountdownGo:
            return Beep("CountdownGo", 1320.0f, 0.5f);
        case SoundEffect::Collision:
            return Collision();
        case SoundEffect::Explosion:
            return Explosion();
        case SoundEffect::Horn:
            return Horn();
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> SoundEffects::Clip(SoundEffect effect) {
    // One slot per enum value; a new effect needs a larger array or the check below returns null
    // for it.
    static std::array<std::shared_ptr<AudioClip>, 6> clips;
    const auto index = static_cast<std::size_t>(effect);
    // A negative value becomes a huge index in the cast and is rejected here too.
    if (index >= clips.size()) return nullptr;
    if (!clips[index]) clips[index] = Build(effect);
    return clips[index];
}

void SoundEffects::Play(SoundEffect effect, float volume) {
    AudioSystem& audio = AudioSystem::Instance();
    audio.PlayOneShot(Clip(effect), volume, &audio.Mixer().Interface());
}

void SoundEffects::PlayAt(SoundEffect effect, const glm::vec3& position, float volume) {
    AudioSystem& audio = AudioSystem::Instance();
    audio.PlayOneShot(Clip(effect), volume, &audio.Mixer().Effects(), position);
}

}  // namespace engine
