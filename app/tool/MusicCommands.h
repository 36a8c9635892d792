#pragma once
// baton-tool music generate [--out DIR] [--seed N] [--only NAME...]
//     composes the game's music and writes it as Ogg Vorbis: three menu tracks
//     (menu_01..menu_03.ogg) and three race tracks (race_01..race_03.ogg), 60-120 s each,
//     stereo at 22050 Hz, into DIR (default: the content folder's music/). The same seed
//     (default 1) writes the same files. --only writes just the named tracks.
//     Fails (exit code 2) when a track cannot be written.

namespace CLI {
class App;
}

namespace baton {

void AddMusicCommands(CLI::App& app);

}  // namespace baton
