#pragma once
// Writes the game's music as scores: a menu style (relaxed, 92-108 beats a minute, mostly
// major keys, swung hats, a singing lead) and a race style (driving, 128-148 beats a minute,
// minor keys, four-on-the-floor kick, octave bass, arpeggios and a riff lead). Each song has
// an arrangement of sections (intro, verses, a break, drops, an outro) whose instruments come
// and go, chords that move by the nearest voicing, a bass on the chord roots, drum patterns
// with fills into new sections, and a melody made of a motif that is repeated and answered.
// The same style and seed always give the same score; a song lasts 60-120 seconds.
#include <cstdint>

#include "app/tool/SongScore.h"

namespace baton {

enum class SongStyle { Menu, Race };

/// The score of one song of `style` from `seed`.
SongScore ComposeSong(SongStyle style, std::uint64_t seed);

}  // namespace baton
