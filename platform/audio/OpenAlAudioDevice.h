#pragma once
/// Sound on the speakers through OpenAL Soft: one OpenAL source per voice with a queue of
/// buffers (recycled once played), the inverse-distance model clamped at each voice's
/// minimum distance, and Doppler at the speed of sound in air. Mono voices can be placed in
/// 3D; stereo voices (music) are played as they are. The world frame (z forward) is turned
/// into OpenAL's (z backward) here, so callers never see the difference.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace engine {

class OpenAlAudioDevice : public AudioDevice {
public:
    /// Opens the default output; null with the reason in `error` when there is none.
    static std::unique_ptr<OpenAlAudioDevice> Open(std::string& error);
    ~OpenAlAudioDevice() override;

    bool Audible() const override { return true; }
    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void Configure(Voice voice, const VoiceSettings& settings) override;
    void Queue(Voice voice, const std::int16_t* samples, int frames, int channels, int sampleRate) override;
    std::int64_t PendingFrames(Voice voice) const override;
    void Play(Voice voice) override;
    void Pause(Voice voice) override;
    void Stop(Voice voice) override;
    void SetListener(const ListenerSettings& listener) override;
    void Update(double now) override;

    /// The name OpenAL gives the opened output.
    const std::string& DeviceName() const { return name_; }

private:
    struct Queued {
        unsigned buffer = 0;
        int frames = 0;
    };
    struct VoiceData {
        unsigned source = 0;
        std::deque<Queued> queued;
        bool wantPlaying = false;
    };

    OpenAlAudioDevice() = default;
    VoiceData* Find(Voice voice);
    const VoiceData* Find(Voice voice) const;
    /// Takes the buffers OpenAL has played off the voice's queue, for reuse.
    void Reclaim(VoiceData& v);
    void KeepPlaying(VoiceData& v);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::string name_;
    std::map<Voice, VoiceData> voices_;
    std::vector<unsigned> freeBuffers_;
    Voice next_ = 1;
};

}  // namespace engine
