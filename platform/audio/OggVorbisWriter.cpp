/*
 * Encodes interleaved float samples and writes them out as Ogg pages. WriteOggVorbis checks the
 * input, sets up an Encoder, writes the headers, feeds the samples in blocks and ends with an
 * empty block that closes the stream. Inside the Encoder, samples become analysis blocks, blocks
 * become packets, and packets collect in the Ogg stream until a page is ready. Init must succeed
 * before anything is written, and the headers must come before the first samples.
 */
#include "platform/audio/OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace engine {
namespace {

constexpr int kBlockFrames = 1024;

// The encoder's state, torn down in the reverse order of its set-up.
class Encoder {
public:
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        // The flags record how far Init got, so a set-up that failed halfway clears only the parts
        // that were initialised. The info and comment structures are set up in the constructor and
        // need no flag.
        if (streamReady) ogg_stream_clear(&stream);
        if (blockReady) vorbis_block_clear(&block);
        if (dspReady) vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // The libvorbis states keep pointers to one another (dsp to info, block to dsp), so a copy
    // would point into the object it came from.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Init(const OggVorbisSettings& s) {
        if (vorbis_encode_init_vbr(&info, s.channels, s.sampleRate, s.quality) != 0) return false;
        vorbis_comment_add_tag(&comment, "ENCODER", "baton-tool");
        // Each step runs only if the one before it worked, because it builds on that state. The
        // last flag therefore stands for the whole chain.
        dspReady = vorbis_analysis_init(&dsp, &info) == 0;
        blockReady = dspReady && vorbis_block_init(&dsp, &block) == 0;
        streamReady = blockReady && ogg_stream_init(&stream, s.serial) == 0;
        return streamReady;
    }

    void WriteHeaders(std::ofstream& out) {
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &header, &comments, &codebooks);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0) Write(out, page);
    }

    /// Hands `frames` frames to the encoder (0 marks the end) and writes what it made.
    void Encode(std::ofstream& out, const float* samples, int frames, int channels) {
        if (frames > 0) {
            // The encoder wants one array per channel, so the interleaved input is split: for
            // stereo, frame 3 comes from samples 6 and 7.
            float** buffer = vorbis_analysis_buffer(&dsp, frames);
            for (int i = 0; i < frames; ++i) {
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[i * channels + c];
            }
        }
        vorbis_analysis_wrote(&dsp, frames);
        // One call may yield no block or several, since the encoder holds samples back until it
        // has enough for an analysis window. Each level is drained before more input is accepted.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream, &page) != 0) Write(out, page);
            }
        }
    }

private:
    static void Write(std::ofstream& out, const ogg_page& page) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }

    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool dspReady = false;
    bool blockReady = false;
    bool streamReady = false;
};

}  // namespace

bool WriteOggVorbis(const std::filesystem::path& file, const std::vector<float>& samples,
                    const OggVorbisSettings& settings, std::string& error) {
    // The channel test comes first, so the remainder is never taken with zero channels.
    if (settings.channels < 1 || settings.channels > 2 || samples.size() % settings.channels != 0) {
        error = "samples do not fill whole frames of one or two channels";
        return false;
    }
    Encoder encoder;
    if (!encoder.Init(settings)) {
        error = "the encoder refused the settings";
        return false;
    }
    std::error_code ec;
    // The error code is not examined here; if the folder could not be made, opening the file fails
    // just below and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    encoder.WriteHeaders(out);
    const int frames = static_cast<int>(samples.size() / settings.channels);
    for (int at = 0; at < frames; at += kBlockFrames) {
        // The last block may be shorter: 2500 frames go in as 1024, 1024 and 452.
        const int n = std::min(kBlockFrames, frames - at);
        encoder.Encode(out, samples.data() + static_cast<std::size_t>(at) * settings.channels, n, settings.channels);
    }
    // Without this end mark the encoder would keep its last held-back samples and the stream would
    // have no final page.
    encoder.Encode(out, nullptr, 0, settings.channels);
    // Flushing before the test brings buffered write errors to light while they can still be
    // reported.
    out.flush();
    if (!out) {
        error = "writing " + file.string() + " failed";
        return false;
    }
    return true;
}

}  // namespace engine
