/*
 * Builds the fixed tree of groups and turns their decibel levels into the linear gain that sounds
 * are multiplied by. Each group stores just its own level; Gain combines them on request by
 * walking up the parents, so a change to a parent counts at the next call.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace engine {

namespace {
constexpr float kSilenceDb = -100.0f;
}

float LinearToDecibels(float linear) { return 20.0f * std::log10(std::max(linear, 1e-5f)); }

float DecibelsToLinear(float decibels) {
    // Written as a negation so that NaN also ends up as silence.
    if (!(decibels > kSilenceDb)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixerGroup::Gain() const {
    float gain = DecibelsToLinear(volumeDb_);
    // Engines and Effects at -6 dB under Master at 0 dB give about 0.501 x 0.501 x 1 = 0.251, the
    // same as -12 dB.
    return parent_ ? gain * parent_->Gain() : gain;
}

AudioMixer::AudioMixer() {
    master_ = Add("Master", nullptr, "MasterVolume");
    music_ = Add("Music", master_, "MusicVolume");
    effects_ = Add("Effects", master_, "EffectsVolume");
    engines_ = Add("Engines", effects_);
    interface_ = Add("Interface", effects_);
}

AudioMixerGroup* AudioMixer::Add(std::string name, AudioMixerGroup* parent, std::string parameter) {
    // Groups are held by pointer, so the parent and member pointers stay valid when the vector
    // grows.
    groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(name), parent));
    groups_.back()->Expose(std::move(parameter));
    return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_) {
        if (g->Name() == name) return g.get();
    }
    return nullptr;
}

AudioMixerGroup* AudioMixer::Exposed(std::string_view parameter) const {
    // Groups without a parameter store an empty name, so an empty lookup would otherwise match
    // Engines.
    if (parameter.empty()) return nullptr;
    for (const auto& g : groups_) {
        if (g->ExposedParameter() == parameter) return g.get();
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    AudioMixerGroup* group = Exposed(parameter);
    if (group == nullptr) {
        log::Error("Audio mixer has no parameter \"{}\"", parameter);
        return false;
    }
    if (std::isnan(decibels)) {
        log::Error("Audio mixer parameter \"{}\" refused: not a number", parameter);
        return false;
    }
    group->SetVolumeDecibels(decibels);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    const AudioMixerGroup* group = Exposed(parameter);
    if (group == nullptr) return std::nullopt;
    return group->VolumeDecibels();
}

void AudioMixer::Reset() {
    for (const auto& g : groups_) g->SetVolumeDecibels(0.0f);
}

}  // namespace engine
