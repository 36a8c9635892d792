#pragma once
// Plays a score into stereo samples: subtractive instruments (detuned saw pads, a filtered
// saw bass with a sub, a pulse lead with vibrato, a plucked arpeggio), synthesised drums
// (a pitch-swept kick, a noise-and-tone snare, noise hats), an echo on the lead and a room
// reverb, then a gentle limiter that leaves the loudest sample at -3 dBFS. Deterministic.
#include <vector>

#include "app/tool/SongScore.h"

namespace baton {

/// Interleaved stereo samples of `score` at `sampleRate`, each in -1..1.
std::vector<float> RenderSong(const SongScore& score, int sampleRate);

}  // namespace baton
