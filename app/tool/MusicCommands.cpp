/*
 * Builds the music generate command, which turns one seed into a fixed list of tracks and writes
 * each as an Ogg Vorbis file. Tracks derives a name, style and seed per track; WriteTrack composes
 * the score, renders it to samples and encodes them. Generate filters the list by name and reports
 * failure only after trying every selected track.
 */
#include "app/tool/MusicCommands.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/tool/MusicComposer.h"
#include "app/tool/MusicSynth.h"
#include "data/ContentCatalogues.h"
#include "platform/audio/OggVorbisWriter.h"
#include "platform/core/Log.h"

namespace baton {
namespace {

// Goes both to the renderer and into the file settings; if the two differed, the tracks would play
// at the wrong speed and pitch.
constexpr int kSampleRate = 22050;
constexpr int kTracksPerStyle = 3;

struct MusicOptions {
    std::string out;
    std::uint64_t seed = 1;
    std::vector<std::string> only;
};

struct Track {
    std::string name;
    SongStyle style;
    std::uint64_t seed;
};

// Gives each track its own seed: with seed 1, menu_01 gets 1001 and race_01 gets 1501. The offset
// of 500 keeps the styles apart as long as a style has fewer than 500 tracks.
std::vector<Track> Tracks(std::uint64_t seed) {
    std::vector<Track> tracks;
    for (int i = 1; i <= kTracksPerStyle; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        tracks.push_back({"menu_" + n, SongStyle::Menu, seed * 1000 + i});
        tracks.push_back({"race_" + n, SongStyle::Race, seed * 1000 + 500 + i});
    }
    std::sort(tracks.begin(), tracks.end(), [](const Track& a, const Track& b) { return a.name < b.name; });
    return tracks;
}

bool WriteTrack(const Track& track, const std::filesystem::path& dir) {
    SongScore score = ComposeSong(track.style, track.seed);
    const std::vector<float> samples = RenderSong(score, kSampleRate);
    // The serial comes from the track's seed, so it repeats with it, and the modulo keeps it
    // within a non-negative int.
    engine::OggVorbisSettings settings{
        .sampleRate = kSampleRate, .channels = 2, .quality = 0.0f, .serial = static_cast<int>(track.seed % 0x7FFFFFFF)};
    std::string error;
    const auto file = dir / (track.name + ".ogg");
    if (!engine::WriteOggVorbis(file, samples, settings, error)) {
        engine::log::Error("Music track {}: {}", file.string(), error);
        return false;
    }
    // Samples are interleaved stereo, hence the division by 2. The length includes the tail
    // RenderSong adds after the score.
    engine::log::Info("Music track {}: {:.1f} s at {:.0f} beats a minute", file.string(),
                      samples.size() / 2.0 / kSampleRate, score.tempo);
    return true;
}

void Generate(const MusicOptions& o) {
    const std::filesystem::path dir =
        o.out.empty() ? ContentCatalogues::DefaultContentDir() / "music" : std::filesystem::path(o.out);
    int failures = 0;
    for (const Track& t : Tracks(o.seed)) {
        // An empty list selects every track; otherwise the whole name has to match.
        if (!o.only.empty() && std::find(o.only.begin(), o.only.end(), t.name) == o.only.end()) continue;
        failures += !WriteTrack(t, dir);
    }
    if (failures > 0) throw CLI::RuntimeError(2);
}

}  // namespace

void AddMusicCommands(CLI::App& app) {
    auto* music = app.add_subcommand("music", "The game's music");
    music->require_subcommand(1);
    // The options are bound to fields of this struct, and the callback's shared pointer keeps it
    // alive until parsing is done.
    auto options = std::make_shared<MusicOptions>();
    auto* gen = music->add_subcommand("generate", "Compose the menu and race tracks and write them as Ogg Vorbis");
    gen->add_option("--out", options->out, "Folder the tracks are written to (default: <content>/music)");
    gen->add_option("--seed", options->seed, "Seed of the compositions (the same seed writes the same files)");
    gen->add_option("--only", options->only, "Write only these tracks (menu_01, race_02, ...)");
    gen->callback([options] { Generate(*options); });
}

}  // namespace baton
