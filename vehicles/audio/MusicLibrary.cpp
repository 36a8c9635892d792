/*
 * Finds the music files, loads them and sets up the object that plays them. AddMusicPlayer calls
 * LoadMusicClips once per playlist, then activates the object. The order matters: the player
 * shuffles its lists when it wakes, so clips added later would stay unshuffled.
 */
#include "vehicles/audio/MusicLibrary.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "vehicles/audio/InterfaceSounds.h"
#include "vehicles/audio/MusicController.h"

namespace baton {

std::vector<std::shared_ptr<engine::AudioClip>> LoadMusicClips(const std::filesystem::path& musicDir,
                                                               std::string_view prefix) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(musicDir, ec)) {
        const std::string name = entry.path().filename().string();
        // Both tests are case-sensitive: "menu1.ogg" passes for "menu", but "Menu1.ogg" and
        // "menu1.OGG" do not.
        if (name.starts_with(prefix) && entry.path().extension() == ".ogg") files.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting gives a repeatable list. It compares characters,
    // not numbers: "menu10.ogg" comes before "menu2.ogg".
    std::sort(files.begin(), files.end());
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (const auto& file : files) {
        if (auto clip = engine::AudioClip::LoadOgg(file)) clips.push_back(std::move(clip));
    }
    return clips;
}

MusicController* AddMusicPlayer(engine::Scene& scene, const std::filesystem::path& musicDir) {
    if (MusicController::Instance() != nullptr) {
        // A second player would destroy itself at once; the tracks need not be read for it.
        return nullptr;
    }
    // Built inactive, so the playlists are filled before the player wakes and shuffles them.
    engine::GameObject* object = scene.CreateObject("MusicPlayer");
    object->SetActive(false);
    auto* player = object->AddComponent<MusicController>();
    object->AddComponent<InterfaceSounds>();
    player->MenuGroup().Clips() = LoadMusicClips(musicDir, "menu");
    player->RaceGroup().Clips() = LoadMusicClips(musicDir, "race");
    // One empty playlist is not reported here; the error is for both being empty.
    if (player->MenuGroup().Clips().empty() && player->RaceGroup().Clips().empty()) {
        engine::log::Error("No music tracks in {}: the game plays without music", musicDir.string());
    }
    object->SetActive(true);
    return player;
}

}  // namespace baton
