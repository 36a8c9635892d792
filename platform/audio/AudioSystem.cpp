/*
 * Owns the current device, the mixer and the one-shot effects, and moves the device forward once a
 * frame. The loop's hook, the sources and PlayOneShot all call BeginFrame, and the first call in a
 * frame does the work for the others. Device changes go through Replace, which raises the
 * generation that sources compare with their own.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Loop.h"
#include "platform/core/Time.h"

namespace engine {

AudioSystem& AudioSystem::Instance() {
    static AudioSystem system;
    return system;
}

AudioSystem::AudioSystem() {
    auto silent = std::make_unique<SilentAudioDevice>();
    SilentAudioDevice* raw = silent.get();
    Replace(std::move(silent), raw);
}

void AudioSystem::Replace(std::unique_ptr<AudioDevice> device, SilentAudioDevice* silent) {
    // These voices belong to the outgoing device, so they are forgotten before it goes and never
    // looked up on the next one.
    oneShots_.clear();
    device_ = std::move(device);
    silent_ = silent;
    ++generation_;
    // Makes the next BeginFrame do its work for the new device even if this frame was already
    // handled.
    lastFrame_ = -1;
}

bool AudioSystem::OpenDevice() {
    std::string error;
    auto device = OpenAlAudioDevice::Open(error);
    if (!device) {
        if (!failureLogged_) log::Error("No audio output ({}): the game goes on without sound", error);
        failureLogged_ = true;
        return false;
    }
    log::Info("Audio output: {}", device->DeviceName());
    Replace(std::move(device), nullptr);
    return true;
}

void AudioSystem::Reset() {
    auto silent = std::make_unique<SilentAudioDevice>();
    SilentAudioDevice* raw = silent.get();
    Replace(std::move(silent), raw);
    mixer_.Reset();
    listener_ = {};
}

void AudioSystem::JoinLoop() {
    Loop* loop = Loop::Current();
    // Without this check every call would subscribe again; a new hook is needed only for another
    // loop or once the old hook is inactive.
    if (loop == nullptr || (loop == loop_ && frameHook_.Active())) return;
    loop_ = loop;
    frameHook_ = loop->AddFrameStartHook([this](float) { BeginFrame(); });
}

void AudioSystem::BeginFrame() {
    JoinLoop();
    const std::int64_t frame = Time::FrameCount();
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    device_->SetListener(listener_);
    device_->Update(Time::UnscaledTimeSeconds());
    // Runs backwards because EndOneShot erases: the entries that shift down have already been
    // checked.
    for (std::size_t i = oneShots_.size(); i-- > 0;) {
        if (device_->PendingFrames(oneShots_[i].voice) == 0) EndOneShot(i);
    }
}

void AudioSystem::EndOneShot(std::size_t index) {
    device_->DestroyVoice(oneShots_[index].voice);
    oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(index));
}

void AudioSystem::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume, AudioMixerGroup* group,
                              std::optional<glm::vec3> position) {
    if (!clip || clip->Frames() == 0) return;
    BeginFrame();
    // New effects are appended and erasing keeps their order, so index 0 is the oldest.
    if (oneShots_.size() >= kMaxOneShots) EndOneShot(0);
    const AudioDevice::Voice voice = device_->CreateVoice();
    if (voice == 0) return;
    VoiceSettings settings;
    settings.gain = volume * (group ? group->Gain() : mixer_.Master().Gain());
    settings.spatial = position.has_value() && clip->Channels() == 1;
    settings.position = position.value_or(glm::vec3(0.0f));
    settings.minDistance = 3.0f;
    device_->Configure(voice, settings);
    auto reader = clip->OpenReader();
    if (!reader) {
        // The voice is not in oneShots_ yet, so nothing else would free it.
        device_->DestroyVoice(voice);
        return;
    }
    // The whole clip is read at once, even a streamed one: two seconds of stereo at 44100 Hz take
    // 176400 values.
    const std::int64_t values = clip->Frames() * clip->Channels();
    std::vector<std::int16_t> samples(device_->Audible() ? static_cast<std::size_t>(values) : 0);
    const int frames = reader->Read(samples.empty() ? nullptr : samples.data(), static_cast<int>(clip->Frames()));
    device_->Queue(voice, samples.empty() ? nullptr : samples.data(), frames, clip->Channels(), clip->SampleRate());
    device_->Play(voice);
    oneShots_.push_back({voice, clip});
}

}  // namespace engine
