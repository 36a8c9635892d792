/*
 * Plays each voice through an OpenAL source fed by a queue of sample buffers. Queue copies samples
 * into a buffer taken from a shared pool, Reclaim returns played buffers to that pool, and
 * KeepPlaying starts the source whenever playback is wanted and data is waiting. Play and Pause
 * record that wish, so a voice that runs out of data resumes when more arrives. Update repeats the
 * reclaiming and restarting for all voices and needs to be called regularly. Calls that name an
 * unknown voice do nothing or return zero or null.
 */
#include "platform/audio/OpenAlAudioDevice.h"

#include <algorithm>

#include <AL/al.h>
#include <AL/alc.h>

namespace engine {
namespace {

constexpr float kSpeedOfSound = 343.3f;  // m/s, air at 20 °C

// OpenAL's frame is right-handed with z toward the listener's back.
void SetVector(ALuint source, ALenum what, const glm::vec3& v) { alSource3f(source, what, v.x, v.y, -v.z); }

ALCdevice* AsDevice(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* AsContext(void* p) { return static_cast<ALCcontext*>(p); }

}  // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        error = "no output device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        error = "the output device refused a context";
        // Undone in reverse order: a device can be closed only after its contexts are gone.
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioDevice> d(new OpenAlAudioDevice());
    d->device_ = device;
    d->context_ = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    d->name_ = name ? name : "default";
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(1.0f);
    alSpeedOfSound(kSpeedOfSound);
    return d;
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source. The queued buffers join the free ones so that a single call deletes them all.
    for (auto& [voice, v] : voices_) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
        for (const Queued& q : v.queued) freeBuffers_.push_back(q.buffer);
    }
    if (!freeBuffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(freeBuffers_.size()), freeBuffers_.data());
    // The context is released first, since a current context must not be destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(context_));
    alcCloseDevice(AsDevice(device_));
}

OpenAlAudioDevice::VoiceData* OpenAlAudioDevice::Find(Voice voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const OpenAlAudioDevice::VoiceData* OpenAlAudioDevice::Find(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

AudioDevice::Voice OpenAlAudioDevice::CreateVoice() {
    // Clears any earlier error, so the check below sees only the result of creating the source.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    // Zero signals failure and cannot clash with a real voice, as numbering starts at 1.
    if (alGetError() != AL_NO_ERROR) return 0;
    const Voice voice = next_++;
    voices_[voice].source = source;
    return voice;
}

void OpenAlAudioDevice::DestroyVoice(Voice voice) {
    VoiceData* v = Find(voice);
    if (v == nullptr) return;
    // Stopping first returns the queued buffers to the pool; erasing the voice directly would lose
    // track of them.
    Stop(voice);
    alDeleteSources(1, &v->source);
    voices_.erase(voice);
}

void OpenAlAudioDevice::Configure(Voice voice, const VoiceSettings& s) {
    VoiceData* v = Find(voice);
    if (v == nullptr) return;
    const ALuint src = v->source;
    alSourcef(src, AL_GAIN, s.gain);
    alSourcef(src, AL_PITCH, s.pitch);
    // A voice that is not spatial sits at the origin relative to the listener, so it stays centred
    // wherever the listener goes.
    alSourcei(src, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
    SetVector(src, AL_POSITION, s.spatial ? s.position : glm::vec3(0.0f));
    // Scaling the velocity scales the pitch shift: a dopplerLevel of 0 makes the source count as
    // standing still.
    SetVector(src, AL_VELOCITY, s.spatial ? s.velocity * s.dopplerLevel : glm::vec3(0.0f));
    alSourcef(src, AL_REFERENCE_DISTANCE, s.minDistance);
    alSourcef(src, AL_MAX_DISTANCE, s.maxDistance);
    // With rolloff 1, a voice with minDistance 5 plays at 5 / (5 + (10 - 5)) = half gain from 10
    // units away. Rolloff 0 turns the distance effect off.
    alSourcef(src, AL_ROLLOFF_FACTOR, s.spatial ? 1.0f : 0.0f);
}

void OpenAlAudioDevice::Queue(Voice voice, const std::int16_t* samples, int frames, int channels, int sampleRate) {
    VoiceData* v = Find(voice);
    if (v == nullptr || samples == nullptr || frames <= 0) return;
    // Reclaiming first gives this call a buffer to reuse, and removes played buffers that a
    // restarted source would otherwise play again from the head of its queue.
    Reclaim(*v);
    ALuint buffer = 0;
    if (freeBuffers_.empty()) {
        alGenBuffers(1, &buffer);
    } else {
        buffer = freeBuffers_.back();
        freeBuffers_.pop_back();
    }
    const ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: 1024 stereo frames take 1024 x 2 x 2 = 4096.
    alBufferData(buffer, format, samples, frames * channels * static_cast<ALsizei>(sizeof(std::int16_t)), sampleRate);
    alSourceQueueBuffers(v->source, 1, &buffer);
    v->queued.push_back({buffer, frames});
    KeepPlaying(*v);
}

std::int64_t OpenAlAudioDevice::PendingFrames(Voice voice) const {
    const VoiceData* v = Find(voice);
    if (v == nullptr) return 0;
    ALint processed = 0;
    ALint offset = 0;
    alGetSourcei(v->source, AL_BUFFERS_PROCESSED, &processed);
    alGetSourcei(v->source, AL_SAMPLE_OFFSET, &offset);
    std::int64_t pending = 0;
    int index = 0;
    for (const Queued& q : v->queued) {
        if (index++ >= processed) pending += q.frames;
    }
    return std::max<std::int64_t>(pending - offset, 0);
}

void OpenAlAudioDevice::Play(Voice voice) {
    if (VoiceData* v = Find(voice)) {
        // The wish is kept even with an empty queue; the first Queue then starts the sound.
        v->wantPlaying = true;
        KeepPlaying(*v);
    }
}

void OpenAlAudioDevice::Pause(Voice voice) {
    if (VoiceData* v = Find(voice)) {
        v->wantPlaying = false;
        alSourcePause(v->source);
    }
}

void OpenAlAudioDevice::Stop(Voice voice) {
    VoiceData* v = Find(voice);
    if (v == nullptr) return;
    v->wantPlaying = false;
    // The source has to be stopped before its queue can be detached, and detached before the
    // buffers may be refilled for another voice.
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);  // unqueues every buffer
    for (const Queued& q : v->queued) freeBuffers_.push_back(q.buffer);
    v->queued.clear();
}

void OpenAlAudioDevice::SetListener(const ListenerSettings& l) {
    alListener3f(AL_POSITION, l.position.x, l.position.y, -l.position.z);
    alListener3f(AL_VELOCITY, l.velocity.x, l.velocity.y, -l.velocity.z);
    // OpenAL expects the forward vector followed by the up vector in one array.
    const ALfloat orientation[6] = {l.forward.x, l.forward.y, -l.forward.z, l.up.x, l.up.y, -l.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioDevice::Update(double) {
    for (auto& [voice, v] : voices_) {
        Reclaim(v);
        KeepPlaying(v);
    }
}

void OpenAlAudioDevice::Reclaim(VoiceData& v) {
    ALint processed = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    // OpenAL releases buffers in the order they were queued, so the front entry is the one that
    // has finished.
    for (; processed > 0 && !v.queued.empty(); --processed) {
        ALuint buffer = v.queued.front().buffer;
        alSourceUnqueueBuffers(v.source, 1, &buffer);
        freeBuffers_.push_back(buffer);
        v.queued.pop_front();
    }
}

void OpenAlAudioDevice::KeepPlaying(VoiceData& v) {
    // This test keeps Update from restarting a voice that was paused or stopped on purpose.
    if (!v.wantPlaying || v.queued.empty()) return;
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    // A voice that ran dry stopped itself; it goes on once there is something to play.
    if (state != AL_PLAYING) alSourcePlay(v.source);
}

}  // namespace engine
