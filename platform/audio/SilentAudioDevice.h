#pragma once
/// The device of runs without sound (headless, tests, no output device): it plays nothing
/// but keeps each voice's queue draining at the voice's rate x pitch on the game clock, so
/// playheads, track ends and fades behave exactly as they would on speakers. It also keeps
/// the last settings of every voice, which is what a player would hear: tests read them.
#include <map>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace engine {

class SilentAudioDevice : public AudioDevice {
public:
    /// What the device knows of one voice.
    struct VoiceState {
        VoiceSettings settings;
        int channels = 0;
        int sampleRate = 0;
        bool playing = false;
        double pending = 0.0;  ///< frames queued and not yet played
        double played = 0.0;   ///< frames played since the voice was created
    };

    bool Audible() const override { return false; }
    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override { voices_.erase(voice); }
    void Configure(Voice voice, const VoiceSettings& settings) override;
    void Queue(Voice voice, const std::int16_t* samples, int frames, int channels, int sampleRate) override;
    std::int64_t PendingFrames(Voice voice) const override;
    void Play(Voice voice) override;
    void Pause(Voice voice) override;
    void Stop(Voice voice) override;
    void SetListener(const ListenerSettings& listener) override { listener_ = listener; }
    void Update(double now) override;

    const ListenerSettings& Listener() const { return listener_; }
    /// The voice's state, or null for a voice that does not exist.
    const VoiceState* State(Voice voice) const;
    /// Every live voice, in creation order.
    std::vector<Voice> Voices() const;

private:
    std::map<Voice, VoiceState> voices_;
    ListenerSettings listener_;
    Voice next_ = 1;
    double last_ = -1.0;
};

}  // namespace engine
