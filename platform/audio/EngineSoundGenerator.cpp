/*
 * Plays an engine synthesiser through an AudioSource on the same object. Awake finds or adds the
 * source, and OnEnable makes a new synthesiser and starts it through a reader that never runs out.
 * The setters store their values for the next enable and also pass them to the current
 * synthesiser, which the reader shares, so changes shape the samples rendered next.
 */
#include "platform/audio/EngineSoundGenerator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SampleReader.h"
#include "platform/core/GameObject.h"

namespace engine {
namespace {

// Endless samples from the synthesiser; skipping renders nothing.
class SynthReader : public SampleReader {
public:
    explicit SynthReader(std::shared_ptr<EngineSynth> synth) : synth_(std::move(synth)) {}

    int SampleRate() const override { return EngineSynth::kSampleRate; }
    int Channels() const override { return 1; }
    int Read(std::int16_t* out, int frames) override {
        // Without a buffer the frames still count as read, so a device that only keeps time
        // advances as usual.
        if (out == nullptr || frames <= 0) return std::max(frames, 0);
        scratch_.resize(static_cast<std::size_t>(frames));
        synth_->Render(scratch_.data(), frames);
        // Maps -1..1 to 16 bits: 1.0 becomes 32767 and 0.5 becomes 16384.
        for (int i = 0; i < frames; ++i) out[i] = static_cast<std::int16_t>(std::lround(scratch_[i] * 32767.0f));
        return frames;
    }
    bool Seek(std::int64_t) override { return true; }

private:
    std::shared_ptr<EngineSynth> synth_;
    std::vector<float> scratch_;
};

}  // namespace

void EngineSoundGenerator::Awake() {
    source_ = GetGameObject().GetComponent<AudioSource>();
    if (source_ == nullptr) source_ = GetGameObject().AddComponent<AudioSource>();
    source_->spatialBlend = 1.0f;
    source_->minDistance = 4.0f;
    source_->maxDistance = 400.0f;
    // Samples already queued keep the inputs they were rendered with, so a short queue limits how
    // late a change is heard.
    source_->bufferSeconds = 0.08f;
    source_->outputAudioMixerGroup = &AudioSystem::Instance().Mixer().Engines();
}

void EngineSoundGenerator::OnEnable() {
    // Each engine gets its own noise, so two cars of one model do not rumble in lockstep.
    synth_ = std::make_shared<EngineSynth>(cylinders_, nextSeed_++);
    // Limits and inputs go in before PlayReader, which fills the queue, and so may render the
    // first samples, within the call.
    synth_->SetLimits(limits_);
    synth_->SetInputs(inputs_);
    if (source_ == nullptr) return;
    source_->volume = volume;
    source_->PlayReader(std::make_unique<SynthReader>(synth_));
}

void EngineSoundGenerator::OnDisable() {
    if (source_ != nullptr) source_->Stop();
}

void EngineSoundGenerator::SetCylinders(int cylinders) {
    // A count of 0 becomes 1 and 20 becomes 16.
    cylinders_ = std::clamp(cylinders, 1, 16);
    if (synth_) synth_->SetCylinders(cylinders_);
}

void EngineSoundGenerator::SetLimits(const EngineSoundLimits& limits) {
    limits_ = limits;
    if (synth_) synth_->SetLimits(limits);
}

void EngineSoundGenerator::SetInputs(const EngineSoundInputs& inputs) {
    inputs_ = inputs;
    if (synth_) synth_->SetInputs(inputs);
}

}  // namespace engine
