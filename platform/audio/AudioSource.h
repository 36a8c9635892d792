#pragma once
/// A sound playing from a scene object: a clip (or a synthesiser's reader) played through
/// one voice of the device, kept a little ahead of the playhead every frame. Heard as it is
/// (spatialBlend 0, music and interface sounds) or placed at the object in the world
/// (spatialBlend 1, mono sounds only), with the object's motion giving the Doppler shift.
///
/// What the device is told each frame: gain = volume x the gain of the output group (and the
/// groups above it), pitch, and for a placed sound the object's position and velocity.
/// Disabling the component stops it; destroying it frees its voice.
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;
class SampleReader;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  ///< 0..1
    float pitch = 1.0f;   ///< playback-rate factor
    bool loop = false;
    /// Play the clip as soon as the component is enabled.
    bool playOnAwake = false;
    /// 0: heard as it is; 1 (or anything above 0.5): placed at the object (mono clips only).
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;    ///< metres of full loudness around the object
    float maxDistance = 500.0f;  ///< metres beyond which it gets no quieter
    float dopplerLevel = 1.0f;   ///< 0: no Doppler shift
    /// The mixer group the sound goes to; the master group when null (not owned).
    AudioMixerGroup* outputAudioMixerGroup = nullptr;
    /// Seconds of sound kept queued ahead of the playhead: more survives longer frame
    /// hitches, less makes a synthesiser answer its inputs sooner.
    float bufferSeconds = 0.25f;

    ~AudioSource() override;

    /// Plays `clip` from its start (stopping whatever played). Without a clip, or when the
    /// clip's file cannot be read (logged), nothing plays.
    void Play();
    /// Plays the samples of `reader` (a synthesiser) instead of a clip; `loop` does not apply.
    void PlayReader(std::unique_ptr<SampleReader> reader);
    void Stop();
    void Pause();
    void UnPause();
    /// True from Play until the last queued sample was heard (always, while looping).
    bool IsPlaying() const;
    /// Seconds into the clip (or the reader) of what is heard now.
    double Time() const;
    /// The settings the device got last (gain already includes the mixer).
    const VoiceSettings& OutputSettings() const { return settings_; }
    /// The device voice, 0 before the first Play.
    AudioDevice::Voice Voice() const { return voice_; }

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Begin(std::unique_ptr<SampleReader> reader);
    bool EnsureVoice();
    void ReleaseVoice();
    void Configure();
    void Fill();
    double FramesHeard() const;

    std::unique_ptr<SampleReader> reader_;
    std::shared_ptr<AudioClip> playingClip_;
    AudioDevice::Voice voice_ = 0;
    std::uint64_t generation_ = 0;
    VoiceSettings settings_;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::int64_t queued_ = 0;  ///< frames queued since Play
    bool playing_ = false;
    bool paused_ = false;
    bool readerDone_ = false;
    glm::vec3 lastPosition_{0.0f};
    bool hasLastPosition_ = false;
};

}  // namespace engine
