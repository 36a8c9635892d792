#pragma once
/// Where sound goes: a set of voices, each a queue of samples with a gain, a pitch and
/// (for mono voices placed in 3D) a position and velocity, heard by one listener. The
/// sources fill the queues a little ahead of the playhead every frame; the device plays
/// them. Two devices exist: OpenAlAudioDevice (speakers) and SilentAudioDevice (keeps time
/// only). Positions are in the world frame (x right, y up, z forward), metres and m/s.
#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

/// How one voice is heard.
struct VoiceSettings {
    float gain = 1.0f;   ///< linear, 0 = silent
    float pitch = 1.0f;  ///< playback-rate factor, 1 = as recorded
    /// Placed in the world (distance attenuation, Doppler); otherwise heard as it is.
    bool spatial = false;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float minDistance = 1.0f;    ///< metres within which the voice is at full gain
    float maxDistance = 500.0f;  ///< metres beyond which it gets no quieter
    float dopplerLevel = 1.0f;   ///< 0 turns the Doppler shift off for this voice
};

/// The ears: the camera's pose and motion.
struct ListenerSettings {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
};

class AudioDevice {
public:
    /// 0 is never a voice.
    using Voice = std::uint32_t;

    virtual ~AudioDevice() = default;

    /// True when queued samples reach a speaker; a device that only keeps time is given
    /// frame counts without samples.
    virtual bool Audible() const = 0;
    /// A new stopped voice, or 0 when the device has none left.
    virtual Voice CreateVoice() = 0;
    virtual void DestroyVoice(Voice voice) = 0;
    virtual void Configure(Voice voice, const VoiceSettings& settings) = 0;
    /// Appends `frames` frames of `channels` interleaved samples at `sampleRate` to the voice's
    /// queue. `samples` is null when the device is not Audible.
    virtual void Queue(Voice voice, const std::int16_t* samples, int frames, int channels, int sampleRate) = 0;
    /// Frames queued that have not been played yet.
    virtual std::int64_t PendingFrames(Voice voice) const = 0;
    /// Starts (or resumes) playing the queue; a voice that runs dry waits, playing, for more.
    virtual void Play(Voice voice) = 0;
    virtual void Pause(Voice voice) = 0;
    /// Stops and empties the queue.
    virtual void Stop(Voice voice) = 0;
    virtual void SetListener(const ListenerSettings& listener) = 0;
    /// Once a frame, before the sources fill their queues: lets the device account for what
    /// was played since the last call (`now` is the unscaled game time, seconds).
    virtual void Update(double now) = 0;
};

}  // namespace engine
