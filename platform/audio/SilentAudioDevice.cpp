/*
 * Imitates playback by counting frames without using the samples. Queue adds to a voice's pending
 * frames, and Update moves them to its played count according to the time passed since the
 * previous call. Only voices set to playing advance, and an unknown voice is ignored.
 */
#include "platform/audio/SilentAudioDevice.h"

#include <algorithm>

namespace engine {

AudioDevice::Voice SilentAudioDevice::CreateVoice() {
    const Voice voice = next_++;
    voices_[voice] = VoiceState{};
    return voice;
}

void SilentAudioDevice::Configure(Voice voice, const VoiceSettings& settings) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings = settings;
}

void SilentAudioDevice::Queue(Voice voice, const std::int16_t*, int frames, int channels, int sampleRate) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || frames <= 0) return;
    it->second.channels = channels;
    it->second.sampleRate = sampleRate;
    it->second.pending += frames;
}

std::int64_t SilentAudioDevice::PendingFrames(Voice voice) const {
    const VoiceState* s = State(voice);
    // Fractions of a frame are kept in the state and cut off only in this result.
    return s ? static_cast<std::int64_t>(s->pending) : 0;
}

void SilentAudioDevice::Play(Voice voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.playing = true;
}

void SilentAudioDevice::Pause(Voice voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.playing = false;
}

void SilentAudioDevice::Stop(Voice voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.playing = false;
    // The played count stays, since it runs over the voice's whole life.
    it->second.pending = 0.0;
}

void SilentAudioDevice::Update(double now) {
    // A new game clock (a fresh loop) starts again from its own zero.
    const double elapsed = last_ < 0.0 || now < last_ ? 0.0 : now - last_;
    // Stored even when no time is counted, so the first call, or one after the clock went back,
    // sets the new starting point.
    last_ = now;
    for (auto& [voice, s] : voices_) {
        if (!s.playing) continue;
        // At 44100 Hz and pitch 1, a step of 0.02 s plays 882 frames, or fewer if the queue runs
        // out. A negative pitch counts as 0, so the queue never grows here.
        const double frames = std::min(s.pending, elapsed * s.sampleRate * std::max(s.settings.pitch, 0.0f));
        s.pending -= frames;
        s.played += frames;
    }
}

const SilentAudioDevice::VoiceState* SilentAudioDevice::State(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

std::vector<AudioDevice::Voice> SilentAudioDevice::Voices() const {
    std::vector<Voice> out;
    for (const auto& [voice, s] : voices_) out.push_back(voice);
    return out;
}

}  // namespace engine
