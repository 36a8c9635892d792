// The music generator and the music it made for the game: every track decodes, lasts 60 to
// 120 seconds, is neither silent nor clipped, and is written as music (chords, bass, drums
// and a lead), the same from the same seed.
#include "app/tool/MusicCommands.h"

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/tool/MusicComposer.h"
#include "app/tool/MusicSynth.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SampleReader.h"
#include "tests/support/TempDir.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

// The defaults describe a track of no length, which is also what a file that cannot be loaded
// reports.
struct Measured {
    double seconds = 0.0;
    double rms = 0.0;            ///< of the whole track, full scale = 1
    double fullScale = 0.0;      ///< share of samples at the limit of 16 bits
    double loudestSecond = 0.0;  ///< RMS of the loudest second
};

/// Decodes the whole file with the game's own decoder and measures it.
Measured Measure(const fs::path& file) {
    Measured m;
    auto clip = engine::AudioClip::LoadOgg(file);
    // The length stays 0 here, so ExpectPlayableMusic() fails on its 60 second minimum.
    if (!clip) return m;
    auto reader = clip->OpenReader();
    // Room for one second of interleaved samples: at 44100 Hz in stereo that is 88200 values.
    // Read() counts in frames, hence the factor Channels() wherever samples are counted.
    std::vector<std::int16_t> block(static_cast<std::size_t>(clip->SampleRate()) * clip->Channels());
    double sum = 0.0;
    std::int64_t samples = 0, atLimit = 0;
    for (int got; (got = reader->Read(block.data(), clip->SampleRate())) > 0;) {
        double second = 0.0;
        for (int i = 0; i < got * clip->Channels(); ++i) {
            // Maps 16 bits to the range -1 to just under 1: -32768 becomes -1.0 and 16384 becomes
            // 0.5.
            const double v = block[static_cast<std::size_t>(i)] / 32768.0;
            second += v * v;
            // Counts both ends of the range. The value is widened to int before abs(), so -32768
            // becomes 32768 without overflow.
            atLimit += std::abs(block[static_cast<std::size_t>(i)]) >= 32767;
        }
        sum += second;
        samples += got * clip->Channels();
        // Divides by the samples really read, so a shorter last block is measured over its own
        // length and not over a full second.
        m.loudestSecond = std::max(m.loudestSecond, std::sqrt(second / (got * clip->Channels())));
    }
    m.seconds = clip->Length();
    // Taken from the sum of all squares, not as a mean of the block values, so a short last block
    // weighs no more than its samples.
    m.rms = samples > 0 ? std::sqrt(sum / samples) : 0.0;
    // A clip that opens but yields no samples counts as fully clipped and so fails the check.
    m.fullScale = samples > 0 ? static_cast<double>(atLimit) / samples : 1.0;
    return m;
}

// The checks are non-fatal, so one bad track reports all its wrong figures; the trace adds the
// file name, which the loops calling this need.
void ExpectPlayableMusic(const fs::path& file) {
    SCOPED_TRACE(file.string());
    const Measured m = Measure(file);
    EXPECT_GE(m.seconds, 60.0);
    EXPECT_LE(m.seconds, 120.0);
    EXPECT_GT(m.rms, 0.05) << "not silent";
    EXPECT_GT(m.loudestSecond, 0.1);
    // Exact comparison is fine: the share is 0 only when no sample at all reached the limit.
    EXPECT_EQ(m.fullScale, 0.0) << "not clipped";
}

/// "sox FILE -n stat" read into its named figures (empty when sox is not installed).
std::map<std::string, double> SoxStat(const fs::path& file) {
    std::map<std::string, double> figures;
    // sox prints these figures to stderr, while popen() reads stdout only, hence the redirection.
    // The quotes keep a path with spaces in one piece.
    const std::string cmd = "sox '" + file.string() + "' -n stat 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return figures;
    char line[256];
    while (fgets(line, sizeof line, pipe)) {
        std::string s(line);
        const auto colon = s.find(':');
        if (colon == std::string::npos) continue;
        // A line such as "Length (seconds):     64.0" becomes the key "Length (seconds)" with the
        // value 64. Spaces inside a name are kept, which is why the lookup of "RMS     amplitude"
        // needs all of its spaces.
        std::string key = s.substr(0, colon);
        // For a key of spaces only, find_last_not_of() gives npos, and adding 1 wraps to 0, so the
        // whole key is erased.
        key.erase(key.find_last_not_of(' ') + 1);
        figures[key] = std::atof(s.c_str() + colon + 1);
    }
    pclose(pipe);
    return figures;
}

// Asks the shell, whose status is 0 when it finds the command.
bool HaveSox() { return std::system("command -v sox >/dev/null 2>&1") == 0; }

// Falls back to the current directory when BATON_SOURCE_DIR is not set.
fs::path ShippedMusic() {
    const char* source = std::getenv("BATON_SOURCE_DIR");
    return fs::path(source ? source : ".") / "content" / "music";
}

TEST(MusicCommands, GenerateWritesTheNamedTracksAsPlayableMusic) {
    engine::test::TempDir out;
    CLI::App app("baton-tool");
    AddMusicCommands(app);
    std::vector<std::string> args{"music", "generate", "--out", out.Path().string(), "--only", "menu_02", "race_03"};
    // CLI11 takes the arguments last first.
    std::reverse(args.begin(), args.end());
    app.parse(args);
    // A set, because directories are listed in no fixed order. Comparing whole sets also catches a
    // track that --only should have left out.
    std::set<std::string> written;
    for (const auto& e : fs::directory_iterator(out.Path())) written.insert(e.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{"menu_02.ogg", "race_03.ogg"}));
    for (const auto& name : written) ExpectPlayableMusic(out.Path() / name);
}

TEST(MusicCommands, TheGamesMusicIsThreeMenuAndThreeRaceTracksThatPlay) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(ShippedMusic())) {
        if (e.path().extension() == ".ogg") files.push_back(e.path());
    }
    // Sorted for the comparison with the ordered list below, as the directory order is
    // unspecified.
    std::sort(files.begin(), files.end());
    std::vector<std::string> names;
    for (const auto& f : files) names.push_back(f.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"menu_01.ogg", "menu_02.ogg", "menu_03.ogg", "race_01.ogg",
                                               "race_02.ogg", "race_03.ogg"}));
    for (const auto& f : files) ExpectPlayableMusic(f);
}

TEST(MusicCommands, SoxAgreesTheGamesMusicIsNeitherSilentNorClipped) {
    if (!HaveSox()) GTEST_SKIP() << "sox is not installed (Debian package sox)";
    for (const auto& e : fs::directory_iterator(ShippedMusic())) {
        if (e.path().extension() != ".ogg") continue;
        SCOPED_TRACE(e.path().filename().string());
        auto stat = SoxStat(e.path());
        // Fatal, because operator[] below would add a missing figure as 0 and report a misleading
        // value.
        ASSERT_TRUE(stat.count("Length (seconds)")) << "sox could not decode it";
        EXPECT_GE(stat["Length (seconds)"], 60.0);
        EXPECT_LE(stat["Length (seconds)"], 120.0);
        EXPECT_GT(stat["RMS     amplitude"], 0.05);
        EXPECT_LT(stat["Maximum amplitude"], 0.99);
    }
}

TEST(MusicComposer, EachStyleWritesChordsBassDrumsAndAMelody) {
    for (SongStyle style : {SongStyle::Menu, SongStyle::Race}) {
        const SongScore score = ComposeSong(style, 42);
        SCOPED_TRACE(style == SongStyle::Menu ? "menu" : "race");
        std::map<Instrument, int> count;
        // Keyed by the exact start time, so the notes of a chord count together only if their
        // starts are equal to the last bit.
        std::map<double, int> padAt;  // pad notes starting together: chords
        std::set<int> leadPitches;
        std::set<int> bassRoots;
        for (const Note& n : score.notes) {
            ++count[n.instrument];
            if (n.instrument == Instrument::Pad) ++padAt[n.start];
            if (n.instrument == Instrument::Lead) leadPitches.insert(n.pitch);
            // The remainder drops the octave: pitches 36 and 48 both give 0, so a bass that only
            // jumps octaves does not pass as changing harmony.
            if (n.instrument == Instrument::Bass) bassRoots.insert(n.pitch % 12);
        }
        for (Instrument i : {Instrument::Pad, Instrument::Bass, Instrument::Lead, Instrument::Kick, Instrument::Snare,
                             Instrument::Hat}) {
            EXPECT_GT(count[i], 10) << static_cast<int>(i);
        }
        // all_of() is true for an empty map, but the check above already requires more than ten
        // pad notes.
        EXPECT_TRUE(std::all_of(padAt.begin(), padAt.end(), [](const auto& p) { return p.second >= 3; }));
        EXPECT_GE(leadPitches.size(), 6u) << "a melody, not a tone";
        EXPECT_GE(bassRoots.size(), 3u) << "the harmony moves";
        EXPECT_GE(score.seconds, 60.0);
        // Two seconds below the 120 that the finished files may last.
        EXPECT_LE(score.seconds, 118.0);
    }
    // Same seed on both sides, so the style alone makes the difference.
    EXPECT_GT(ComposeSong(SongStyle::Race, 1).tempo, ComposeSong(SongStyle::Menu, 1).tempo);
}

TEST(MusicComposer, TheSameSeedGivesTheSameSongAndAnotherSeedAnother) {
    // Each song is composed and rendered from scratch, so state carried over between calls in
    // either step would make a and b differ. 8000 Hz keeps the rendering short.
    const auto a = RenderSong(ComposeSong(SongStyle::Menu, 7), 8000);
    const auto b = RenderSong(ComposeSong(SongStyle::Menu, 7), 8000);
    const auto c = RenderSong(ComposeSong(SongStyle::Menu, 8), 8000);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace baton
