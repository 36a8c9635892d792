/*
 * Reads an Ogg Vorbis file through two positions: the frame the caller is at and the frame the
 * decoder is at. Seek and skipping reads move only the first, and CatchUp brings the decoder level
 * before real samples are decoded. Open hands out a reader only once the stream's format and
 * length have passed its checks.
 */
#include "platform/audio/OggReader.h"

#include <algorithm>

// libstb holds the implementation; this is only its interface.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

std::unique_ptr<OggReader> OggReader::Open(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return nullptr;
    }
    int code = 0;
    stb_vorbis* vorbis = stb_vorbis_open_filename(file.string().c_str(), &code, nullptr);
    if (vorbis == nullptr) {
        error = "not an Ogg Vorbis stream (decoder error " + std::to_string(code) + ")";
        return nullptr;
    }
    // The reader owns the decoder from here on, so the early returns below close it through the
    // destructor.
    std::unique_ptr<OggReader> reader(new OggReader());
    reader->vorbis_ = vorbis;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    reader->sampleRate_ = static_cast<int>(info.sample_rate);
    reader->channels_ = info.channels;
    reader->frames_ = stb_vorbis_stream_length_in_samples(vorbis);
    if (reader->channels_ < 1 || reader->channels_ > 2) {
        error = std::to_string(reader->channels_) + " channels (one or two are played)";
        return nullptr;
    }
    if (reader->frames_ <= 0 || reader->sampleRate_ <= 0) {
        error = "an empty stream";
        return nullptr;
    }
    return reader;
}

OggReader::~OggReader() {
    if (vorbis_ != nullptr) stb_vorbis_close(vorbis_);
}

bool OggReader::CatchUp() {
    if (decoded_ == position_) return true;
    // On failure decoded_ stays as it was, so the next real Read tries the seek again.
    if (stb_vorbis_seek(vorbis_, static_cast<unsigned>(position_)) == 0) return false;
    decoded_ = position_;
    return true;
}

int OggReader::Read(std::int16_t* out, int frames) {
    // Clamped to what is left: at frame 47000 of 48000, a request for 4096 becomes 1000. A
    // negative request counts as zero.
    const int wanted = static_cast<int>(std::clamp<std::int64_t>(frames_ - position_, 0, std::max(frames, 0)));
    if (out == nullptr) {
        position_ += wanted;
        return wanted;
    }
    if (wanted == 0 || !CatchUp()) return 0;
    int done = 0;
    while (done < wanted) {
        // The size argument counts single samples over all channels, while the result counts
        // frames.
        const int got = stb_vorbis_get_samples_short_interleaved(vorbis_, channels_, out + done * channels_,
                                                                 (wanted - done) * channels_);
        if (got <= 0) break;
        done += got;
    }
    position_ += done;
    decoded_ = position_;
    return done;
}

bool OggReader::Seek(std::int64_t frame) {
    // The end itself is a valid target; the next Read there returns 0.
    if (frame < 0 || frame > frames_) return false;
    position_ = frame;
    return true;
}

}  // namespace engine
