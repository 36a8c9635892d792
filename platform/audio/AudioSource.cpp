/*
 * Plays one reader through one device voice. Play and PlayReader both end in Begin, which resets
 * the state, gets a voice, then configures, fills and starts it; LateUpdate keeps configuring and
 * filling until the reader has ended and the queue is drained. Stop keeps the voice for the next
 * Play. A voice counts only while generation_ equals the audio system's, and EnsureVoice replaces
 * it after a device change.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SampleReader.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {

AudioSource::~AudioSource() { ReleaseVoice(); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoice(); }

void AudioSource::Play() {
    // Comes before the checks, so a missing clip or an unreadable file still ends the earlier
    // sound.
    Stop();
    if (!clip) return;
    auto reader = clip->OpenReader();
    if (!reader) return;
    playingClip_ = clip;
    Begin(std::move(reader));
}

void AudioSource::PlayReader(std::unique_ptr<SampleReader> reader) {
    Stop();
    if (!reader) return;
    // With no playing clip, Fill ends the sound at the first short read and Time does not wrap at
    // a length.
    playingClip_.reset();
    Begin(std::move(reader));
}

void AudioSource::Begin(std::unique_ptr<SampleReader> reader) {
    reader_ = std::move(reader);
    channels_ = reader_->Channels();
    sampleRate_ = reader_->SampleRate();
    queued_ = 0;
    readerDone_ = false;
    paused_ = false;
    playing_ = EnsureVoice();
    if (!playing_) return;
    // The device has to account for what it played before queues are filled; repeated calls within
    // a frame return early.
    AudioSystem::Instance().BeginFrame();
    Configure();
    Fill();
    AudioSystem::Instance().Device().Play(voice_);
}

void AudioSource::Stop() {
    // A voice number from a replaced device must not reach the new one, where it may name another
    // voice.
    if (voice_ != 0 && generation_ == AudioSystem::Instance().Generation())
        AudioSystem::Instance().Device().Stop(voice_);
    reader_.reset();
    playingClip_.reset();
    playing_ = false;
    paused_ = false;
    queued_ = 0;
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (EnsureVoice()) AudioSystem::Instance().Device().Pause(voice_);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    if (EnsureVoice()) AudioSystem::Instance().Device().Play(voice_);
}

bool AudioSource::EnsureVoice() {
    AudioSystem& system = AudioSystem::Instance();
    if (voice_ != 0 && generation_ == system.Generation()) return true;
    // The device changed under the voice: start again on the new one.
    voice_ = system.Device().CreateVoice();
    generation_ = system.Generation();
    // The new queue starts empty, so the count restarts with it; LateUpdate takes 0 as the cue to
    // call Play on the new voice.
    queued_ = 0;
    return voice_ != 0;
}

void AudioSource::ReleaseVoice() {
    if (voice_ != 0 && generation_ == AudioSystem::Instance().Generation()) {
        AudioSystem::Instance().Device().DestroyVoice(voice_);
    }
    // Both OnDestroy and the destructor come here, and the zero makes the second call do nothing.
    voice_ = 0;
}

double AudioSource::FramesHeard() const {
    if (!playing_ || voice_ == 0 || generation_ != AudioSystem::Instance().Generation()) return 0.0;
    // With 12000 frames queued and 9000 still pending, 3000 have been heard.
    return static_cast<double>(queued_ - AudioSystem::Instance().Device().PendingFrames(voice_));
}

bool AudioSource::IsPlaying() const {
    if (!playing_) return false;
    return !readerDone_ || FramesHeard() < static_cast<double>(queued_);
}

double AudioSource::Time() const {
    if (sampleRate_ <= 0) return 0.0;
    double frames = FramesHeard();
    if (playingClip_ && playingClip_->Frames() > 0) {
        const double length = static_cast<double>(playingClip_->Frames());
        // While looping, the count runs on across rounds: 100000 frames heard of a 44100-frame
        // clip is frame 11800 of the third round.
        frames = loop ? std::fmod(frames, length) : std::min(frames, length);
    }
    return frames / sampleRate_;
}

void AudioSource::Configure() {
    const glm::vec3 position = GetTransform().Position();
    const float dt = engine::Time::UnscaledDeltaTime();
    const glm::vec3 velocity = hasLastPosition_ && dt > 0.0f ? (position - lastPosition_) / dt : glm::vec3(0.0f);
    lastPosition_ = position;
    hasLastPosition_ = true;
    AudioSystem& system = AudioSystem::Instance();
    const AudioMixerGroup& group = outputAudioMixerGroup ? *outputAudioMixerGroup : system.Mixer().Master();
    settings_.gain = std::max(volume, 0.0f) * group.Gain();
    // Zero and negative pitches become 0.01, so the playback rate stays positive.
    settings_.pitch = std::max(pitch, 0.01f);
    settings_.spatial = spatialBlend > 0.5f && channels_ == 1;
    settings_.position = position;
    settings_.velocity = velocity;
    settings_.minDistance = minDistance;
    settings_.maxDistance = maxDistance;
    settings_.dopplerLevel = dopplerLevel;
    system.Device().Configure(voice_, settings_);
}

void AudioSource::Fill() {
    AudioDevice& device = AudioSystem::Instance().Device();
    const std::int64_t target = static_cast<std::int64_t>(std::max(bufferSeconds, 0.02f) * sampleRate_);
    // At 44100 Hz and 0.25 s the target is 11025 frames and the chunk 3675, so an empty queue
    // takes three reads.
    const int chunk = std::max(256, static_cast<int>(target / 3));
    std::vector<std::int16_t> samples(device.Audible() ? static_cast<std::size_t>(chunk * channels_) : 0);
    std::int16_t* out = samples.empty() ? nullptr : samples.data();
    bool rewound = false;
    while (!readerDone_ && device.PendingFrames(voice_) < target) {
        const int got = reader_->Read(out, chunk);
        if (got > 0) {
            device.Queue(voice_, out, got, channels_, sampleRate_);
            queued_ += got;
            rewound = false;
        }
        // Only a short read marks the end; a clip that ends exactly on a chunk shows it by a
        // following read of 0 frames.
        if (got == chunk) continue;
        // The end of the clip: go round again when looping (an empty clip would go round forever).
        const bool again = loop && playingClip_ && !rewound && reader_->Seek(0);
        // Reading any frames clears this flag, so an empty clip is rewound once, reads 0 again and
        // ends.
        rewound = again;
        readerDone_ = !again;
    }
}

void AudioSource::LateUpdate() {
    if (!playing_) return;
    AudioSystem::Instance().BeginFrame();
    if (!EnsureVoice()) return;
    if (queued_ == 0 && !paused_) AudioSystem::Instance().Device().Play(voice_);
    Configure();
    if (!paused_) Fill();
    if (readerDone_ && !IsPlaying()) Stop();
}

}  // namespace engine
