#include "app/tool/MusicComposer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace baton {
namespace {

// ---- randomness (splitmix64: the same numbers on every machine) ---------------------------

class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// A whole number in [lo, hi].
    int Between(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool Chance(double p) { return static_cast<double>(Next() >> 11) / 9007199254740992.0 < p; }
    float Jitter(float amount) { return amount * (static_cast<float>(Next() >> 40) / 8388608.0f - 1.0f); }
    template <class T, std::size_t N>
    const T& Pick(const std::array<T, N>& from) {
        return from[Next() % N];
    }

private:
    std::uint64_t state_;
};

// ---- harmony ----------------------------------------------------------------------------

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};

/// Chord roots as scale degrees from 0, one chord a bar.
using Progression = std::array<int, 4>;
constexpr std::array<Progression, 4> kMenuMajor{{{0, 4, 5, 3}, {0, 5, 3, 4}, {3, 0, 4, 5}, {5, 3, 0, 4}}};
constexpr std::array<Progression, 3> kMenuMinor{{{0, 5, 2, 6}, {0, 3, 6, 2}, {5, 6, 0, 0}}};
constexpr std::array<Progression, 4> kRace{{{0, 5, 2, 6}, {0, 6, 5, 6}, {0, 3, 5, 4}, {0, 5, 3, 6}}};

struct Key {
    int tonic = 57;  ///< MIDI note of the tonic in the lead's octave
    bool minor = false;

    /// MIDI note of scale degree `degree` (any whole number; 7 is the tonic an octave up).
    int Note(int degree) const {
        const auto& scale = minor ? kMinor : kMajor;
        const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
        return tonic + 12 * octave + scale[static_cast<std::size_t>(degree - 7 * octave)];
    }
};

bool IsChordTone(int degree, int root) {
    const int d = ((degree - root) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

/// The chord tone nearest to `degree` (ties go up).
int Snap(int degree, int root) {
    for (int step = 0; step < 4; ++step) {
        if (IsChordTone(degree + step, root)) return degree + step;
        if (IsChordTone(degree - step, root)) return degree - step;
    }
    return degree;
}

// ---- arrangement --------------------------------------------------------------------------

struct Section {
    int bars = 8;
    bool pad = true;
    bool bass = true;
    int drums = 2;  ///< 0 none, 1 light, 2 full
    bool lead = false;
    bool arp = false;
    bool build = false;  ///< a snare roll rising to the next section
};

std::vector<Section> MenuSections(Dice& dice) {
    std::vector<Section> s;
    s.push_back({.bars = 4, .bass = false, .drums = 1});
    s.push_back({.bars = 8, .drums = 2});
    s.push_back({.bars = 8, .drums = 2, .lead = true});
    if (dice.Chance(0.5)) s.push_back({.bars = 4, .bass = false, .drums = 0, .lead = true});
    s.push_back({.bars = 8, .drums = 2, .lead = true, .arp = true});
    s.push_back({.bars = 8, .drums = 2, .lead = true});
    s.push_back({.bars = 4, .bass = true, .drums = 1});
    return s;
}

std::vector<Section> RaceSections(Dice& dice) {
    std::vector<Section> s;
    s.push_back({.bars = 4, .pad = false, .bass = true, .drums = 1});
    s.push_back({.bars = 8, .pad = false, .drums = 1, .arp = true, .build = true});
    s.push_back({.bars = 8, .drums = 2, .lead = true, .arp = true});
    s.push_back({.bars = 4, .bass = false, .drums = 0, .arp = true});
    s.push_back({.bars = 4, .pad = false, .drums = 1, .arp = true, .build = true});
    s.push_back({.bars = 8, .drums = 2, .lead = true});
    if (dice.Chance(0.6)) s.push_back({.bars = 8, .drums = 2, .lead = true, .arp = true});
    s.push_back({.bars = 4, .pad = true, .bass = true, .drums = 1});
    return s;
}

// ---- the composer ---------------------------------------------------------------------------

/// One note of a melody's rhythm: where it starts and how long it lasts (16ths of the bar) and
/// how many scale steps it moves from the note before.
struct MotifNote {
    int step;
    int length;
    int move;
};
using Motif = std::vector<MotifNote>;

class Composer {
public:
    Composer(SongStyle style, std::uint64_t seed) : style_(style), dice_(seed) {}

    SongScore Compose();

private:
    bool Race() const { return style_ == SongStyle::Race; }
    double StepSeconds() const { return 15.0 / tempo_; }  // a 16th note
    double At(int bar, double step) const { return (bar * 16 + step) * StepSeconds(); }
    void Add(Instrument i, int bar, double step, double steps, int pitch, float velocity, float pan = 0.0f) {
        score_.notes.push_back({i, At(bar, step), steps * StepSeconds(), pitch, velocity, pan});
    }

    void Voice(int root);
    void PadBar(int bar, int root);
    void BassBar(int bar, int root, bool lastOfSection);
    void DrumBar(int bar, int level, bool fill, bool build, double buildShare);
    void ArpBar(int bar);
    Motif NewMotif();
    void LeadPhrase(int firstBar, int bars, const Progression& chords);
    void LeadBar(int bar, const Motif& motif, int root);

    SongStyle style_;
    Dice dice_;
    SongScore score_;
    Key key_;
    double tempo_ = 120.0;
    std::vector<int> voicing_;
    int melody_ = 7;  ///< scale degree of the last melody note
};

void Composer::Voice(int root) {
    // The chord (with a seventh now and then on the menu) voiced nearest to the last one, so
    // the harmony moves smoothly instead of jumping in parallel.
    std::vector<int> degrees{root, root + 2, root + 4};
    if (!Race() && dice_.Chance(0.35)) degrees.push_back(root + 6);
    std::vector<int> best;
    int bestCost = 1 << 30;
    for (int inversion = 0; inversion < static_cast<int>(degrees.size()); ++inversion) {
        for (int octave = -2; octave <= 0; ++octave) {
            std::vector<int> v;
            for (std::size_t i = 0; i < degrees.size(); ++i) {
                const int d = degrees[i] + (static_cast<int>(i) < inversion ? 7 : 0) + 7 * octave;
                v.push_back(key_.Note(d));
            }
            if (v.front() < 50 || v.back() > 76) continue;
            int cost = 0;
            for (std::size_t i = 0; i < v.size() && i < voicing_.size(); ++i) cost += std::abs(v[i] - voicing_[i]);
            if (voicing_.empty()) cost = std::abs(v.front() - 57);
            if (cost < bestCost) {
                bestCost = cost;
                best = v;
            }
        }
    }
    voicing_ = best;
}

void Composer::PadBar(int bar, int root) {
    Voice(root);
    const std::size_t n = voicing_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const float pan = n > 1 ? -0.6f + 1.2f * static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        Add(Instrument::Pad, bar, 0, 16, voicing_[i], 0.55f + dice_.Jitter(0.05f), pan);
    }
}

void Composer::BassBar(int bar, int root, bool lastOfSection) {
    const int low = key_.Note(root - 14) >= 33 ? key_.Note(root - 14) : key_.Note(root - 7);
    const int fifth = low + 7;
    if (Race()) {
        // Driving eighths with the octave on the offbeats.
        for (int step = 0; step < 16; step += 2) {
            const bool off = step % 4 == 2;
            Add(Instrument::Bass, bar, step, 1.6, off ? low + 12 : low, off ? 0.75f : 0.95f);
        }
        return;
    }
    Add(Instrument::Bass, bar, 0, 5.5, low, 0.95f);
    Add(Instrument::Bass, bar, 6, 1.8, low, 0.7f);
    Add(Instrument::Bass, bar, 8, 3.6, fifth, 0.85f);
    Add(Instrument::Bass, bar, 12, 1.8, dice_.Chance(0.5) ? low + 12 : fifth, 0.7f);
    // A step toward the next chord at the end of a phrase.
    if (lastOfSection || dice_.Chance(0.3)) Add(Instrument::Bass, bar, 14, 1.8, low + 2, 0.65f);
}

void Composer::DrumBar(int bar, int level, bool fill, bool build, double buildShare) {
    if (level == 0 && !build) return;
    const double swing = Race() ? 0.0 : 0.18;  // late even sixteenths, a relaxed groove
    for (int step = 0; step < 16; ++step) {
        const bool eighth = step % 2 == 0;
        const double at = step + (step % 2 == 1 ? swing : 0.0);
        if (Race()) {
            if (level == 2 && step % 4 == 2) {
                Add(Instrument::OpenHat, bar, at, 1.5, 0, 0.5f, 0.2f);
            } else if (level >= 1) {
                Add(Instrument::Hat, bar, at, 0.5, 0, (eighth ? 0.55f : 0.32f) + dice_.Jitter(0.05f), 0.25f);
            }
        } else if (eighth && level >= 1) {
            const bool open = level == 2 && step == 14 && bar % 2 == 1;
            Add(open ? Instrument::OpenHat : Instrument::Hat, bar, at, open ? 2.0 : 0.5, 0,
                (step % 4 == 0 ? 0.5f : 0.35f) + dice_.Jitter(0.05f), 0.25f);
        }
    }
    const std::vector<int> kicks =
        Race() ? std::vector<int>{0, 4, 8, 12} : (level == 2 ? std::vector<int>{0, 7, 10} : std::vector<int>{0});
    for (int step : kicks) {
        if (level >= 1 && !(fill && step >= 12)) Add(Instrument::Kick, bar, step, 2, 0, 1.0f);
    }
    if (level == 2) {
        for (int step : {4, 12}) Add(Instrument::Snare, bar, step, 2, 0, 0.9f);
        if (Race() && dice_.Chance(0.4)) Add(Instrument::Snare, bar, 15, 1, 0, 0.3f);
    }
    if (fill) {
        for (int step = 12; step < 16; ++step) Add(Instrument::Snare, bar, step, 1, 0, 0.45f + 0.12f * (step - 12));
    }
    if (build) {
        // Quarters, then eighths, then sixteenths, getting louder toward the drop.
        const int every = buildShare < 0.5 ? 4 : (buildShare < 0.75 ? 2 : 1);
        for (int step = 0; step < 16; step += every) {
            Add(Instrument::Snare, bar, step, 1, 0, static_cast<float>(0.25 + 0.6 * buildShare));
        }
    }
}

void Composer::ArpBar(int bar) {
    if (voicing_.empty()) return;
    // Up through the chord and back, an octave above the pad, in sixteenths (race) or eighths.
    std::vector<int> tones = voicing_;
    for (int v : voicing_) tones.push_back(v + 12);
    const int every = Race() ? 1 : 2;
    const int n = static_cast<int>(tones.size());
    for (int step = 0, i = 0; step < 16; step += every, ++i) {
        const int cycle = 2 * n - 2;
        const int k = i % cycle;
        const int pitch = tones[static_cast<std::size_t>(k < n ? k : cycle - k)];
        Add(Instrument::Arp, bar, step, every * 0.8, pitch, (step % 4 == 0 ? 0.6f : 0.42f),
            step % 8 < 4 ? -0.35f : 0.35f);
    }
}

Motif Composer::NewMotif() {
    // Rhythms of one bar in sixteenths: the menu sings in longer notes, the race riffs.
    static const std::array<std::vector<std::pair<int, int>>, 4> kMenuRhythms{{
        {{0, 4}, {4, 2}, {6, 2}, {8, 6}},
        {{0, 3}, {3, 3}, {6, 2}, {8, 4}, {12, 4}},
        {{2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}},
        {{0, 6}, {6, 2}, {8, 8}},
    }};
    static const std::array<std::vector<std::pair<int, int>>, 4> kRaceRhythms{{
        {{0, 2}, {2, 2}, {4, 1}, {6, 2}, {8, 2}, {10, 1}, {11, 1}, {12, 4}},
        {{0, 3}, {3, 3}, {6, 2}, {8, 3}, {11, 3}, {14, 2}},
        {{0, 1}, {2, 1}, {3, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 2}, {14, 2}},
        {{0, 4}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 4}},
    }};
    const auto& rhythm = Race() ? dice_.Pick(kRaceRhythms) : dice_.Pick(kMenuRhythms);
    Motif m;
    for (const auto& [step, length] : rhythm) {
        // Mostly steps, now and then a leap; the first note lands on the chord.
        const int move = dice_.Chance(0.7) ? (dice_.Chance(0.5) ? 1 : -1) : dice_.Between(-3, 3);
        m.push_back({step, length, m.empty() ? 0 : move});
    }
    return m;
}

void Composer::LeadBar(int bar, const Motif& motif, int root) {
    const int low = 5, high = 14;  // scale degrees of the lead's range
    for (const MotifNote& n : motif) {
        int degree = melody_ + n.move;
        if (degree < low || degree > high) degree = melody_ - n.move;
        if (n.step % 8 == 0 || n.move == 0) degree = Snap(degree, root);
        melody_ = std::clamp(degree, low, high);
        Add(Instrument::Lead, bar, n.step, n.length * 0.92, key_.Note(melody_), 0.7f + dice_.Jitter(0.08f), 0.1f);
    }
}

void Composer::LeadPhrase(int firstBar, int bars, const Progression& chords) {
    // Four-bar phrases: a motif, the motif again on the next chord, an answer, and a long
    // note on the chord to close.
    const Motif motif = NewMotif();
    for (int b = 0; b < bars; b += 4) {
        const Motif answer = NewMotif();
        for (int i = 0; i < 4 && b + i < bars; ++i) {
            const int bar = firstBar + b + i;
            const int root = chords[static_cast<std::size_t>((bar) % 4)];
            if (i < 2) {
                LeadBar(bar, motif, root);
            } else if (i == 2) {
                LeadBar(bar, answer, root);
            } else {
                melody_ = Snap(melody_, root);
                Add(Instrument::Lead, bar, 0, 10, key_.Note(melody_), 0.75f, 0.1f);
            }
        }
    }
}

SongScore Composer::Compose() {
    tempo_ = Race() ? dice_.Between(128, 148) : dice_.Between(92, 108);
    key_.tonic = 55 + dice_.Between(0, 9);
    key_.minor = Race() || dice_.Chance(0.34);
    const Progression chords =
        Race() ? dice_.Pick(kRace) : (key_.minor ? dice_.Pick(kMenuMinor) : dice_.Pick(kMenuMajor));
    std::vector<Section> sections = Race() ? RaceSections(dice_) : MenuSections(dice_);
    int bar = 0;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const Section& sec = sections[s];
        const bool beforeNew = s + 1 < sections.size();
        for (int i = 0; i < sec.bars; ++i, ++bar) {
            const int root = chords[static_cast<std::size_t>(bar % 4)];
            const bool last = i == sec.bars - 1;
            if (sec.pad) {
                PadBar(bar, root);
            } else {
                Voice(root);  // the arpeggio still follows the chords
            }
            if (sec.bass) BassBar(bar, root, last);
            DrumBar(bar, sec.drums, last && beforeNew && sec.drums > 0 && !sec.build, sec.build,
                    static_cast<double>(i + 1) / sec.bars);
            if (sec.arp) ArpBar(bar);
        }
        if (sec.lead) LeadPhrase(bar - sec.bars, sec.bars, chords);
    }
    // The last chord rings out over one more bar.
    PadBar(bar, chords[0]);
    score_.tempo = tempo_;
    score_.seconds = At(bar + 1, 0);
    return score_;
}

}  // namespace

SongScore ComposeSong(SongStyle style, std::uint64_t seed) { return Composer(style, seed).Compose(); }

}  // namespace baton
