#pragma once
/// The game's music on disk and the player that plays it. The music folder holds Ogg Vorbis
/// files: those whose names begin with "menu" make the menu playlist, those beginning with
/// "race" the race playlist (each in name order until the player shuffles it).
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class Scene;
}  // namespace engine

namespace baton {

class MusicController;

/// The clips of `musicDir` whose file names begin with `prefix` and end in ".ogg", in name
/// order. Files that cannot be read are logged and left out; a missing folder gives none.
std::vector<std::shared_ptr<engine::AudioClip>> LoadMusicClips(const std::filesystem::path& musicDir,
                                                               std::string_view prefix);

/// Creates the music player on a new object "MusicPlayer" of `scene` with both playlists of
/// `musicDir`, and the interface's click sounds beside it. Returns the player, or null when one was already playing
/// (the new one then destroys itself and the old one goes on).
MusicController* AddMusicPlayer(engine::Scene& scene, const std::filesystem::path& musicDir);

}  // namespace baton
