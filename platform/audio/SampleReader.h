#pragma once
/// A source of interleaved 16-bit samples that a playing AudioSource pulls from: a clip's
/// memory, an Ogg Vorbis stream, or a synthesiser. Owned by the one source that plays it.
#include <cstdint>

namespace engine {

class SampleReader {
public:
    virtual ~SampleReader() = default;

    /// Samples per second of one channel.
    virtual int SampleRate() const = 0;
    /// 1 (mono, can be placed in 3D) or 2 (stereo, always played as it is).
    virtual int Channels() const = 0;
    /// Writes up to `frames` frames (frames x Channels() samples) to `out` and returns how many
    /// it wrote; fewer than asked means the end was reached (0 at the end or on a read error).
    /// A null `out` skips the frames without producing them (a device that plays nothing).
    virtual int Read(std::int16_t* out, int frames) = 0;
    /// Back to frame `frame` from the start; false when the reader cannot go there.
    virtual bool Seek(std::int64_t frame) = 0;
};

}  // namespace engine
