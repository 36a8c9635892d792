#pragma once
/// Writes sound to an Ogg Vorbis file (libvorbisenc), for the content tools that make the
/// game's music. Variable bit rate at a quality from -0.1 (smallest) to 1 (best); 0.1 is about
/// 64 kbit/s for stereo at 32 kHz. The same samples and serial number give the same file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct OggVorbisSettings {
    int sampleRate = 32000;
    int channels = 2;
    float quality = 0.1f;
    /// The Ogg stream's serial number (fixed, so a file can be made again byte for byte).
    int serial = 1;
};

/// Encodes `samples` (interleaved floats in -1..1, `channels` per frame) into `file`, making
/// its folder when missing. False with the reason in `error` on failure.
bool WriteOggVorbis(const std::filesystem::path& file, const std::vector<float>& samples,
                    const OggVorbisSettings& settings, std::string& error);

}  // namespace engine
