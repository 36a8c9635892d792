#pragma once
/// The mixer: a tree of groups that sources send their sound to. Each group has a level in
/// decibels; what a source finally plays at is its own volume times the linear gain of its
/// group and of every group above it. A group's level can be exposed under a parameter name,
/// which is how the game sets it ("MusicVolume"). Main thread only.
///
/// The groups every mixer has:
///   Master ("MasterVolume")
///   ├── Music ("MusicVolume")
///   └── Effects ("EffectsVolume")
///       ├── Engines   (car engines and tyres)
///       └── Interface (clicks and beeps)
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Linear gain to decibels: 20 x log10(max(v, 1e-5)), so 1 is 0 dB and 0 is -100 dB.
float LinearToDecibels(float linear);
/// Decibels to linear gain (-100 dB and below count as silence).
float DecibelsToLinear(float decibels);

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, AudioMixerGroup* parent) : name_(std::move(name)), parent_(parent) {}

    const std::string& Name() const { return name_; }
    AudioMixerGroup* Parent() const { return parent_; }
    /// The group's own level, dB (0 = unchanged).
    float VolumeDecibels() const { return volumeDb_; }
    void SetVolumeDecibels(float db) { volumeDb_ = db; }
    /// The parameter name this group's level is set by, or "".
    const std::string& ExposedParameter() const { return exposed_; }
    void Expose(std::string parameter) { exposed_ = std::move(parameter); }
    /// The linear gain of this group and every group above it.
    float Gain() const;

private:
    std::string name_;
    AudioMixerGroup* parent_;
    float volumeDb_ = 0.0f;
    std::string exposed_;
};

class AudioMixer {
public:
    AudioMixer();

    AudioMixerGroup& Master() { return *master_; }
    AudioMixerGroup& Music() { return *music_; }
    AudioMixerGroup& Effects() { return *effects_; }
    AudioMixerGroup& Engines() { return *engines_; }
    AudioMixerGroup& Interface() { return *interface_; }
    /// The group named `name`, or null.
    AudioMixerGroup* FindGroup(std::string_view name) const;

    /// Sets the level of the group exposed as `parameter`, dB; false (and a log line) when no
    /// group is exposed under that name or the value is not a number.
    bool SetFloat(std::string_view parameter, float decibels);
    /// The level of the group exposed as `parameter`, or nothing.
    std::optional<float> GetFloat(std::string_view parameter) const;

    /// The master volume as a linear gain (1 = full, 0 = muted).
    void SetMasterVolume(float linear) { master_->SetVolumeDecibels(LinearToDecibels(linear)); }
    /// Every group back to 0 dB.
    void Reset();

private:
    AudioMixerGroup* Add(std::string name, AudioMixerGroup* parent, std::string parameter = "");
    AudioMixerGroup* Exposed(std::string_view parameter) const;

    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    AudioMixerGroup* master_;
    AudioMixerGroup* music_;
    AudioMixerGroup* effects_;
    AudioMixerGroup* engines_;
    AudioMixerGroup* interface_;
};

}  // namespace engine
