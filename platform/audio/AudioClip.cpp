/*
 * Provides clips that are either held in memory or decoded from an Ogg file, behind one reader
 * interface. Loading a file opens it only to check it and copy its format and length; the samples
 * are not kept, and OpenReader opens the file again for each reader. Clips made from samples are
 * read through a cursor over the clip's own array.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/OggReader.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

class MemoryReader : public SampleReader {
public:
    explicit MemoryReader(const AudioClip& clip) : clip_(clip) {}

    int SampleRate() const override { return clip_.SampleRate(); }
    int Channels() const override { return clip_.Channels(); }
    int Read(std::int16_t* out, int frames) override {
        // Limits the request to what is left: at frame 90 of 100, asking for 32 gives 10, and at
        // the end or for a negative request 0.
        const int n = static_cast<int>(std::clamp<std::int64_t>(clip_.Frames() - position_, 0, std::max(frames, 0)));
        if (out != nullptr && n > 0) {
            const std::int16_t* from = clip_.Samples().data() + position_ * clip_.Channels();
            std::memcpy(out, from, sizeof(std::int16_t) * n * clip_.Channels());
        }
        // Moves on even when out is null, so such a call skips frames.
        position_ += n;
        return n;
    }
    bool Seek(std::int64_t frame) override {
        // Seeking to the frame count itself is allowed; the next Read then returns 0.
        if (frame < 0 || frame > clip_.Frames()) return false;
        position_ = frame;
        return true;
    }

private:
    // Held by reference, so the clip must outlive the reader.
    const AudioClip& clip_;
    std::int64_t position_ = 0;
};

void LogUnreadable(const std::filesystem::path& file, const std::string& reason) {
    log::Error("Audio clip {} could not be read: {}", file.string(), reason);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::filesystem::path& file) {
    std::string error;
    auto reader = OggReader::Open(file, error);
    if (!reader) {
        LogUnreadable(file, error);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = file.stem().string();
    clip->sampleRate_ = reader->SampleRate();
    clip->channels_ = reader->Channels();
    clip->frames_ = reader->Frames();
    clip->file_ = file;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->sampleRate_ = std::max(sampleRate, 1);
    clip->channels_ = std::clamp(channels, 1, 2);
    // Counts whole frames, so 5 stereo samples give 2; this must run before samples is moved away.
    clip->frames_ = static_cast<std::int64_t>(samples.size()) / clip->channels_;
    clip->samples_ = std::move(samples);
    return clip;
}

std::unique_ptr<SampleReader> AudioClip::OpenReader() const {
    if (!Streamed()) return std::make_unique<MemoryReader>(*this);
    std::string error;
    auto reader = OggReader::Open(file_, error);
    if (!reader) LogUnreadable(file_, error);
    return reader;
}

}  // namespace engine
