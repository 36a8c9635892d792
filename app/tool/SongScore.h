#pragma once
// A piece of music as notes: what the composer writes and the synthesiser plays.
// Times in seconds from the start of the song, pitches as MIDI note numbers (60 = middle C).
#include <string>
#include <vector>

namespace baton {

enum class Instrument {
    Pad,      ///< sustained chords, slow attack, wide
    Bass,     ///< the bass line
    Lead,     ///< the melody
    Arp,      ///< quick broken chords
    Kick,     ///< bass drum
    Snare,    ///< snare drum
    Hat,      ///< closed hi-hat
    OpenHat,  ///< open hi-hat
};

struct Note {
    Instrument instrument = Instrument::Pad;
    double start = 0.0;     ///< seconds
    double length = 0.0;    ///< seconds
    int pitch = 60;         ///< MIDI note (ignored by the drums)
    float velocity = 1.0f;  ///< 0..1
    float pan = 0.0f;       ///< -1 left .. 1 right
};

struct SongScore {
    std::string name;
    double tempo = 120.0;  ///< beats per minute
    double seconds = 0.0;  ///< length of the song
    std::vector<Note> notes;
};

}  // namespace baton
