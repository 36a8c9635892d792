#pragma once
/// A car's engine sound: an EngineSynth played from the car through an AudioSource on the
/// same object (added when missing), placed in the world so passing cars are heard passing.
/// Whoever drives it (the game's engine-sound feed) sets the limits once and the inputs
/// every frame; the synthesiser reads them as it renders. Plays while enabled.
#include <cstdint>
#include <memory>

#include "platform/audio/EngineSynth.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource;

class EngineSoundGenerator : public Component {
public:
    /// Cylinders of the engine (sets the firing frequency for an rpm), 1..16.
    int Cylinders() const { return cylinders_; }
    void SetCylinders(int cylinders);
    /// Level of the engine sound, 0..1.
    float volume = 0.8f;

    /// The rpm limit and top speed of the car.
    void SetLimits(const EngineSoundLimits& limits);
    const EngineSoundLimits& Limits() const { return limits_; }
    /// What the engine does now.
    void SetInputs(const EngineSoundInputs& inputs);
    const EngineSoundInputs& Inputs() const { return inputs_; }

    /// The source it plays through (null before Awake).
    AudioSource* Source() const { return source_; }
    /// The synthesiser, shared with the reader the source plays.
    const std::shared_ptr<EngineSynth>& Synth() const { return synth_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::uint32_t nextSeed_ = 1;
    AudioSource* source_ = nullptr;
    std::shared_ptr<EngineSynth> synth_;
    EngineSoundLimits limits_;
    EngineSoundInputs inputs_;
    int cylinders_ = 4;
};

}  // namespace engine
