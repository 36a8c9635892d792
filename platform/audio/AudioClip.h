#pragma once
/// A sound that sources play: either samples held in memory (short effects, made in code or
/// decoded whole) or an Ogg Vorbis file on disk that is decoded while it plays (music), so a
/// long track costs a few kilobytes of memory instead of tens of megabytes.
///
/// Clips are shared (shared_ptr) by every source that plays them and never change once made.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SampleReader.h"

namespace engine {

class AudioClip {
public:
    /// Opens an Ogg Vorbis file for streaming and reads its length. Null, with the log line
    /// "Audio clip <file> could not be read: <reason>", when the file is missing or is not a
    /// readable Ogg Vorbis stream of one or two channels.
    static std::shared_ptr<AudioClip> LoadOgg(const std::filesystem::path& file);
    /// A clip of interleaved samples in memory (`samples.size()` a multiple of `channels`).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples);

    /// The file stem of a loaded clip, or the name it was made with.
    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    /// Length in frames (one sample per channel).
    std::int64_t Frames() const { return frames_; }
    /// Length in seconds.
    double Length() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }
    /// True for a clip decoded from its file while it plays.
    bool Streamed() const { return !file_.empty(); }
    const std::filesystem::path& File() const { return file_; }
    /// The samples of an in-memory clip (empty for a streamed one).
    const std::vector<std::int16_t>& Samples() const { return samples_; }

    /// A reader at the clip's start, for one playback. Null, logged like LoadOgg, when a
    /// streamed clip's file can no longer be opened.
    std::unique_ptr<SampleReader> OpenReader() const;

private:
    AudioClip() = default;

    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::int64_t frames_ = 0;
    std::filesystem::path file_;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
