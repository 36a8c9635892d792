#pragma once
/// Streams the samples of an Ogg Vorbis file (stb_vorbis), a few kilobytes at a time.
/// Skipping (Read with a null buffer) only moves a counter; the decoder seeks there the next
/// time samples are really wanted, so a device that plays nothing costs no decoding.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/SampleReader.h"

struct stb_vorbis;

namespace engine {

class OggReader : public SampleReader {
public:
    /// Opens `file`; null with the reason in `error` when it is missing, is not Ogg Vorbis or
    /// has other than one or two channels.
    static std::unique_ptr<OggReader> Open(const std::filesystem::path& file, std::string& error);
    ~OggReader() override;

    int SampleRate() const override { return sampleRate_; }
    int Channels() const override { return channels_; }
    /// Length of the stream in frames.
    std::int64_t Frames() const { return frames_; }
    int Read(std::int16_t* out, int frames) override;
    bool Seek(std::int64_t frame) override;

private:
    OggReader() = default;
    bool CatchUp();

    stb_vorbis* vorbis_ = nullptr;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::int64_t frames_ = 0;
    std::int64_t position_ = 0;  ///< the frame the next Read returns
    std::int64_t decoded_ = 0;   ///< the frame the decoder stands at
};

}  // namespace engine
