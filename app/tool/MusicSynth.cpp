/*
 * Renders a song score to interleaved stereo samples by subtractive synthesis. RenderSong plays
 * the notes one by one into a Renderer, which adds each voice to shared left, right, reverb and
 * echo buses. Mix then runs the two effects on their buses, limits the sum, sets the level and
 * fades the ends, so it has to come after the last note. Nothing draws on a clock or a random
 * device, so the same score and rate give the same samples.
 */
#include "app/tool/MusicSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace baton {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kPeak = 0.7f;  // -3 dBFS: room for the codec to overshoot on drum hits

// Equal temperament around MIDI note 69 at 440 Hz; 12 steps double the frequency, so 57 gives 220
// and 81 gives 880.
double Hz(int pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12.0); }

/// Deterministic white noise in -1..1.
class Noise {
public:
    // A xorshift generator stays at zero forever once its state is zero, so the lowest bit is
    // forced on.
    explicit Noise(std::uint32_t seed) : state_(seed | 1u) {}
    float operator()() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction centres it.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

/// A sawtooth with the polyBLEP correction at its jump, so high notes do not alias.
class Saw {
public:
    float Next(double hz, double rate) {
        // The share of a cycle that one sample covers, which is also the width of the smoothed
        // zone on each side of the jump. It has to stay well below 1, as the phase is wrapped only
        // once per sample.
        const double dt = hz / rate;
        phase_ += dt;
        if (phase_ >= 1.0) phase_ -= 1.0;
        double v = 2.0 * phase_ - 1.0;
        // Just after the jump the correction pulls the value toward the middle: at phase 0 the raw
        // -1 becomes 0. The branch below does the same just before it, where +1 also approaches 0,
        // so the two sides meet.
        if (phase_ < dt) {
            const double t = phase_ / dt;
            v -= t + t - t * t - 1.0;
        } else if (phase_ > 1.0 - dt) {
            const double t = (phase_ - 1.0) / dt;
            v -= t * t + t + t + 1.0;
        }
        return static_cast<float>(v);
    }
    void SetPhase(double p) { phase_ = p; }

private:
    double phase_ = 0.0;
};

/// Two one-pole low-passes in a row (12 dB an octave): unconditionally stable at any cutoff.
class LowPass {
public:
    float Next(float in, double cutoff, double rate) {
        // The cutoff is capped at 0.45 of the sample rate, and the exponential keeps the
        // coefficient between 0 and 1 for any positive cutoff. For 2600 Hz at 22050 it is about
        // 0.52, so a stage moves roughly half way to its input per sample.
        const float a = static_cast<float>(1.0 - std::exp(-kTwoPi * std::min(cutoff, rate * 0.45) / rate));
        first_ += a * (in - first_);
        second_ += a * (first_ - second_);
        return second_;
    }

private:
    float first_ = 0.0f;
    float second_ = 0.0f;
};

/// Attack, decay to sustain while held, release after `held` seconds.
float Adsr(double t, double held, double a, double d, float s, double r) {
    if (t < a) return static_cast<float>(t / a);
    if (t < held) return static_cast<float>(s + (1.0 - s) * std::exp(-(t - a) / d));
    // The release starts from the level the decay had reached when the note ended, not from the
    // sustain level, so a short note does not jump as it is let go. The r given is a time
    // constant: after r seconds about 37 % is left.
    const float atRelease = t >= a ? static_cast<float>(s + (1.0 - s) * std::exp(-(held - a) / d)) : 1.0f;
    return atRelease * static_cast<float>(std::exp(-(t - held) / r));
}

// All four buses have one entry per frame and start at zero, since notes are added to them. The
// reverb and echo buses are mono sends; the effects make them stereo.
struct Buses {
    std::vector<float> left, right, reverb, echo;
    explicit Buses(std::size_t frames) : left(frames), right(frames), reverb(frames), echo(frames) {}
};

struct Sends {
    float reverb = 0.0f;
    float echo = 0.0f;
};

/// How long an instrument's note sounds past its written end, seconds.
double Tail(Instrument i) {
    // Write stops the voice at this point, so a longer release in Play also needs a longer tail
    // here.
    switch (i) {
        case Instrument::Pad:
            return 0.8;
        case Instrument::Lead:
        case Instrument::Arp:
            return 0.25;
        case Instrument::Kick:
        case Instrument::Snare:
            return 0.4;
        case Instrument::OpenHat:
            return 0.3;
        default:
            return 0.08;
    }
}

class Renderer {
public:
    Renderer(int rate, std::size_t frames, double echoSeconds)
        : rate_(rate), echoSeconds_(echoSeconds), buses_(frames) {}

    void Play(const Note& n, std::uint32_t index);
    std::vector<float> Mix();

private:
    template <class Voice>
    void Write(const Note& n, const Sends& sends, Voice&& voice);
    void Reverb(std::vector<float>& left, std::vector<float>& right) const;
    void Echo(std::vector<float>& left, std::vector<float>& right, double delaySeconds) const;

    int rate_;
    double echoSeconds_;
    Buses buses_;
};

// Calls the voice once per frame, in order, with the time since the note began. Voices advance
// their oscillators and filters on each call, so a frame may not be skipped or evaluated twice.
template <class Voice>
void Renderer::Write(const Note& n, const Sends& sends, Voice&& voice) {
    const std::size_t first = static_cast<std::size_t>(n.start * rate_);
    const std::size_t count = static_cast<std::size_t>((n.length + Tail(n.instrument)) * rate_);
    // Equal-power panning: -1..1 becomes an angle of 0 to 90 degrees. In the centre both gains are
    // about 0.707, so their squares still add up to 1 and the loudness holds as a note moves
    // sideways.
    const float angle = static_cast<float>((n.pan + 1.0) * 0.25 * 3.141592653589793);
    const float gainL = std::cos(angle), gainR = std::sin(angle);
    // A note that runs past the end of the buses is cut there.
    for (std::size_t i = 0; i < count && first + i < buses_.left.size(); ++i) {
        const float v = voice(static_cast<double>(i) / rate_) * n.velocity;
        buses_.left[first + i] += v * gainL;
        buses_.right[first + i] += v * gainR;
        // The sends are taken before panning, so a note's position does not change how much reverb
        // or echo it gets.
        buses_.reverb[first + i] += v * sends.reverb;
        buses_.echo[first + i] += v * sends.echo;
    }
}

// Builds the voice for one note. Its oscillators, filters and noise are copied into a mutable
// lambda, so each note starts from fresh state and overlapping notes do not disturb each other.
// Drums ignore the pitch.
void Renderer::Play(const Note& n, std::uint32_t index) {
    const double rate = rate_, f = Hz(n.pitch), held = n.length;
    // Seeding by the note's index gives repeated drum hits different noise while keeping the
    // render repeatable.
    Noise noise(index * 2654435761u + 1u);
    switch (n.instrument) {
        case Instrument::Pad: {
            Saw a, b, c;
            b.SetPhase(0.33);
            c.SetPhase(0.67);
            LowPass lp;
            Write(n, {0.5f, 0.0f}, [=](double t) mutable {
                // Two saws detuned 0.4 % down and up beat slowly against each other, and a third
                // near the octave adds brightness. The different start phases keep them from
                // lining up at the attack.
                const float s = a.Next(f * 0.996, rate) + b.Next(f * 1.004, rate) + 0.5f * c.Next(f * 2.001, rate);
                const double cutoff = 700.0 + 900.0 * std::min(t / 1.5, 1.0);
                return 0.11f * lp.Next(s, cutoff, rate) * Adsr(t, held, 0.35, 1.0, 0.85f, 0.5);
            });
            break;
        }
        case Instrument::Bass: {
            Saw saw;
            LowPass lp;
            Write(n, {0.05f, 0.0f}, [=](double t) mutable {
                // The filter opens at 1540 Hz and closes toward 240, giving a plucked start; the
                // sine below it bypasses the filter, so the fundamental stays firm.
                const double cutoff = 240.0 + 1300.0 * std::exp(-t / 0.12);
                const float sub = static_cast<float>(std::sin(kTwoPi * f * t));
                const float v = 0.6f * lp.Next(saw.Next(f, rate), cutoff, rate) + 0.7f * sub;
                return 0.42f * v * Adsr(t, held, 0.004, 0.25, 0.7f, 0.04);
            });
            break;
        }
        case Instrument::Lead: {
            Saw a, b;
            b.SetPhase(0.4);
            LowPass lp;
            Write(n, {0.3f, 0.3f}, [=](double t) mutable {
                const double vibrato = 1.0 + 0.006 * std::min(t / 0.3, 1.0) * std::sin(kTwoPi * 5.2 * t);
                // Subtracting two saws of equal pitch cancels their ramps and leaves two levels,
                // 1.2 for 40 % of the cycle and -0.8 for the rest, which average to zero. Both
                // need the same vibrato, or the pulse width would drift.
                const float pulse = a.Next(f * vibrato, rate) - b.Next(f * vibrato, rate);  // a 40 % pulse
                return 0.16f * lp.Next(pulse, 2600.0, rate) * Adsr(t, held, 0.01, 0.4, 0.75f, 0.12);
            });
            break;
        }
        case Instrument::Arp: {
            Saw saw;
            LowPass lp;
            Write(n, {0.3f, 0.15f}, [=](double t) mutable {
                const double cutoff = 500.0 + 2600.0 * std::exp(-t / 0.08);
                // The pluck decays from its start and takes no account of how long the note is
                // held.
                return 0.2f * lp.Next(saw.Next(f, rate), cutoff, rate) * static_cast<float>(std::exp(-t / 0.16));
            });
            break;
        }
        case Instrument::Kick:
            Write(n, {0.05f, 0.0f}, [=, phase = 0.0](double t) mutable {
                // The frequency falls from 168 Hz toward 48. Summing it into a phase keeps the
                // wave continuous during the sweep, which multiplying the current frequency by t
                // would not.
                phase += (48.0 + 120.0 * std::exp(-t * 32.0)) / rate;
                const float body = static_cast<float>(std::sin(kTwoPi * phase) * std::exp(-t * 7.0));
                const float click = t < 0.004 ? 0.3f * noise() : 0.0f;
                return 0.9f * (body + click);
            });
            break;
        case Instrument::Snare: {
            LowPass lp;
            Write(n, {0.3f, 0.0f}, [=](double t) mutable {
                const float tone = static_cast<float>(std::sin(kTwoPi * 190.0 * t) * std::exp(-t * 22.0));
                const float white = noise();
                // Noise minus its low-passed copy leaves the high part, so the same filter class
                // serves as a high-pass here and in the hats.
                const float crack = (white - lp.Next(white, 1500.0, rate)) * static_cast<float>(std::exp(-t * 15.0));
                return 0.5f * (0.6f * tone + crack);
            });
            break;
        }
        case Instrument::Hat:
        case Instrument::OpenHat: {
            const double decay = n.instrument == Instrument::Hat ? 55.0 : 9.0;
            LowPass lp;
            Write(n, {0.1f, 0.0f}, [=](double t) mutable {
                const float white = noise();
                const float hiss = white - lp.Next(white, 6500.0, rate);
                return 0.22f * hiss * static_cast<float>(std::exp(-t * decay));
            });
            break;
        }
    }
}

void Renderer::Reverb(std::vector<float>& left, std::vector<float>& right) const {
    // A small Schroeder room: four combs and two all-passes per side, the sides tuned apart.
    const double scale = rate_ / 44100.0;
    // The delays are given for 44100 Hz and scaled: at 22050 the first comb is 778 frames long on
    // the left and, with a spread of 23, 790 on the right. The rate has to be high enough that
    // every line keeps at least one frame, because the position wraps modulo its length.
    auto room = [&](const std::vector<float>& in, int spread) {
        std::vector<float> out(in.size(), 0.0f);
        for (int d : {1557, 1617, 1491, 1422}) {
            const std::size_t len = static_cast<std::size_t>((d + spread) * scale);
            std::vector<float> line(len, 0.0f);
            float damp = 0.0f;
            for (std::size_t i = 0, p = 0; i < in.size(); ++i, p = (p + 1) % len) {
                const float y = line[p];
                // Smoothing the feedback makes high tones die sooner than low ones, and the factor
                // 0.8 below 1 lets the loop fade out.
                damp += 0.35f * (y - damp);
                line[p] = in[i] + 0.8f * damp;
                out[i] += 0.25f * y;
            }
        }
        for (int d : {556, 441}) {
            const std::size_t len = static_cast<std::size_t>((d + spread / 2) * scale);
            std::vector<float> line(len, 0.0f);
            for (std::size_t i = 0, p = 0; i < out.size(); ++i, p = (p + 1) % len) {
                const float buffered = line[p];
                const float x = out[i];
                // The all-passes blur the comb output into denser echoes without favouring a
                // frequency, so they run in series on the summed combs.
                line[p] = x + 0.5f * buffered;
                out[i] = buffered - 0.5f * x;
            }
        }
        return out;
    };
    const auto wetL = room(buses_.reverb, 0);
    const auto wetR = room(buses_.reverb, 23);
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] += 0.35f * wetL[i];
        right[i] += 0.35f * wetR[i];
    }
}

void Renderer::Echo(std::vector<float>& left, std::vector<float>& right, double delaySeconds) const {
    // Ping-pong: each repeat crosses to the other side, a third quieter.
    const std::size_t d = std::max<std::size_t>(1, static_cast<std::size_t>(delaySeconds * rate_));
    std::vector<float> l(left.size(), 0.0f), r(left.size(), 0.0f);
    for (std::size_t i = d; i < left.size(); ++i) {
        // A single hit of 1 appears left after one delay, right at 0.35 after two and left again
        // at about 0.12 after three.
        l[i] = buses_.echo[i - d] + 0.35f * r[i - d];
        r[i] = 0.35f * l[i - d];
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] += 0.5f * l[i];
        right[i] += 0.5f * r[i] + 0.25f * l[i];
    }
}

std::vector<float> Renderer::Mix() {
    // Works on copies of the dry buses. Both effects read only their send bus and add to these, so
    // neither feeds the other.
    std::vector<float> left = buses_.left, right = buses_.right;
    Reverb(left, right);
    Echo(left, right, echoSeconds_);
    // A soft limiter, then the level set so the loudest sample is at -1 dBFS, and a short
    // fade at both ends so the song neither clicks in nor stops dead.
    float peak = 1e-6f;
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = std::tanh(left[i] * 1.2f);
        right[i] = std::tanh(right[i] * 1.2f);
        // The peak is taken over both channels after limiting, so one common gain keeps the stereo
        // balance. Its tiny starting value avoids a division by zero for a silent song.
        peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    }
    const std::size_t fadeIn = rate_ / 20, fadeOut = static_cast<std::size_t>(rate_) * 2;
    std::vector<float> out(left.size() * 2);
    for (std::size_t i = 0; i < left.size(); ++i) {
        float g = kPeak / peak;
        if (i < fadeIn) g *= static_cast<float>(i) / fadeIn;
        // Counts down to 1 at the last frame, so the gain ends just above zero. In a song shorter
        // than the two fades together, both factors apply at once.
        if (left.size() - i < fadeOut) g *= static_cast<float>(left.size() - i) / fadeOut;
        out[2 * i] = left[i] * g;
        out[2 * i + 1] = right[i] * g;
    }
    return out;
}

}  // namespace

std::vector<float> RenderSong(const SongScore& score, int sampleRate) {
    // The extra 1.5 seconds leave room for releases, reverb and echo after the score ends. The
    // two-second fade-out therefore begins half a second before that end.
    const std::size_t frames = static_cast<std::size_t>((score.seconds + 1.5) * sampleRate);
    // At 120 beats a minute the delay is 0.375 s. The tempo has to be above zero.
    Renderer renderer(sampleRate, frames, 0.75 * 60.0 / score.tempo);  // the echo on a dotted eighth
    std::uint32_t index = 0;
    for (const Note& n : score.notes) renderer.Play(n, ++index);
    return renderer.Mix();
}

}  // namespace baton
