#pragma once
/// The sound of the whole program: the output device, the mixer, the listener and the
/// one-shot effects that play without a source of their own. One instance
/// (AudioSystem::Instance()), alive until the program ends. Main thread only.
///
/// Every run starts on the silent device, which plays nothing but keeps time, so headless
/// runs and tests behave as on speakers. The game opens the real output with OpenDevice;
/// when no output can be opened that is logged once and the silent device stays.
///
/// Once a frame (at the start of the frame of the running loop, which the system joins the
/// first time it is used in it) the device accounts for what it played, the listener's pose
/// goes to it and finished effects are freed.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Subscription.h"

namespace engine {

class AudioClip;
class Loop;
class SilentAudioDevice;

class AudioSystem {
public:
    static AudioSystem& Instance();

    /// Opens the default output through OpenAL. False, with the log line "No audio output
    /// (<reason>): the game goes on without sound" (once per run), when there is none; the
    /// silent device then stays in use.
    bool OpenDevice();
    /// Back to a fresh silent device, every group at 0 dB and no effect playing (shutdown,
    /// tests). Sources make new voices on their next frame.
    void Reset();

    AudioDevice& Device() { return *device_; }
    /// The silent device when it is the one in use, else null (tests read what would be heard).
    SilentAudioDevice* Silent() const { return silent_; }
    /// Counts device changes, so sources notice their voices belong to a device that is gone.
    std::uint64_t Generation() const { return generation_; }
    AudioMixer& Mixer() { return mixer_; }

    /// The listener's pose, set by the live AudioListener every frame.
    void SetListener(const ListenerSettings& listener) { listener_ = listener; }
    const ListenerSettings& Listener() const { return listener_; }

    /// Brings the device up to the current frame; does the work once a frame, whoever calls.
    /// Also joins the running loop, so this happens every frame from now on.
    void BeginFrame();

    /// Plays `clip` once from start to end at `volume` (0..1) through `group` (Master when
    /// null): at `position` in the world when given (mono clips), else heard as it is. At most
    /// kMaxOneShots play at once; a new one beyond them ends the oldest. Null clips are ignored.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume = 1.0f, AudioMixerGroup* group = nullptr,
                     std::optional<glm::vec3> position = std::nullopt);
    /// Effects playing now.
    std::size_t OneShotsPlaying() const { return oneShots_.size(); }

    static constexpr std::size_t kMaxOneShots = 32;

private:
    struct OneShot {
        AudioDevice::Voice voice = 0;
        std::shared_ptr<AudioClip> clip;
    };

    AudioSystem();
    void Replace(std::unique_ptr<AudioDevice> device, SilentAudioDevice* silent);
    void EndOneShot(std::size_t index);
    void JoinLoop();

    std::unique_ptr<AudioDevice> device_;
    SilentAudioDevice* silent_ = nullptr;
    std::uint64_t generation_ = 0;
    AudioMixer mixer_;
    ListenerSettings listener_;
    std::vector<OneShot> oneShots_;
    std::int64_t lastFrame_ = -1;
    Loop* loop_ = nullptr;
    Subscription frameHook_;
    bool failureLogged_ = false;
};

}  // namespace engine
