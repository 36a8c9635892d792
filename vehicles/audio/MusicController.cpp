/*
 * Runs the music as one routine at a time on one source. PlayNextMenu and PlayNextRace choose the
 * playlist, TrackChange fades, swaps the clip and fades again, and Update starts the next change
 * near the end of a track. Fades move the source's own volume while the player's setting moves the
 * mixer, so neither disturbs the other. inSwitchMode keeps Update out while a change runs.
 */
#include "vehicles/audio/MusicController.h"

#include <algorithm>

#include "data/PlayerSave.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace baton {

void MusicController::Awake() {
    // A surplus player returns before it makes a source or subscribes; its null source also makes
    // Update do nothing.
    if (instance != nullptr && instance != this) {
        GetScene()->Destroy(&GetGameObject());
        return;
    }
    instance = this;
    if (auto* scenes = engine::SceneManager::Current()) scenes->DontDestroyOnLoad(&GetGameObject());
    if (outputGroup == nullptr) outputGroup = &engine::AudioSystem::Instance().Mixer().Music();
    source = GetGameObject().AddComponent<engine::AudioSource>();
    source->volume = volume;
    source->spatialBlend = 0.0f;
    source->playOnAwake = false;
    source->outputAudioMixerGroup = outputGroup;
    source->bufferSeconds = 0.5f;
    menuGroup.Shuffle();
    raceGroup.Shuffle();
    volumeChanged = PlayerSave::EOnSetMusicVol.Subscribe([this](float v) { SetVolume(v); });
}

MusicController::~MusicController() {
    // The test keeps a surplus player from clearing the pointer to the live one.
    if (instance == this) instance = nullptr;
}

void MusicController::OnDestroy() {
    volumeChanged.Reset();
    if (instance == this) instance = nullptr;
}

void MusicController::SetVolume(float v) {
    engine::AudioSystem::Instance().Mixer().SetFloat("MusicVolume", engine::LinearToDecibels(v));
}

void MusicController::PlayNextMenu() { PlayNext(menuGroup); }

void MusicController::PlayNextRace() { PlayNext(raceGroup); }

void MusicController::PlayNext(MusicGroup& group) {
    // The profile's level is applied again at each request; without a profile the mixer keeps its
    // present level.
    if (auto profile = PlayerSave::Instance()) SetVolume(profile->MusicVol());
    StartTrackChange(group);
}

void MusicController::StartTrackChange(MusicGroup& group) {
    // A request in the middle of a fade drops the old routine, and the new one goes on from the
    // volume reached so far.
    StopRoutine(trackChange);
    trackChange = StartRoutine(TrackChange(&group));
}

engine::Routine MusicController::TrackChange(MusicGroup* group) {
    inSwitchMode = true;
    // Update uses this to stay in the same playlist when the track runs out.
    lastUsedGroup = group;
    // Silence needs no fading out: the first track of a run starts at once.
    if (!source->IsPlaying()) source->volume = 0.0f;
    while (source->volume > 0.0f) {
        source->volume = std::max(0.0f, source->volume - fadeSpeed * engine::Time::UnscaledDeltaTime());
        co_await engine::NextFrame{};
    }
    source->Stop();
    source->clip = group->GetNext();
    source->Play();
    if (source->clip && !source->IsPlaying()) {
        // The file went missing or broke since it was listed: leave it out from now on.
        engine::log::Error("Music track {} skipped: it cannot be played", source->clip->Name());
        // The fade-in below still runs, in silence; after it Update finds nothing playing and
        // moves on to the next track.
        group->Remove(source->clip);
    }
    while (source->volume < volume) {
        source->volume = std::min(volume, source->volume + fadeSpeed * engine::Time::UnscaledDeltaTime());
        co_await engine::NextFrame{};
    }
    inSwitchMode = false;
}

void MusicController::Update() {
    if (inSwitchMode || source == nullptr) return;
    const double length = source->clip ? source->clip->Length() : 0.0;
    // With fadeSpeed 1, a 180 s track is left at 179 s; fading from 0.75 takes 0.75 s, so it is
    // silent before its end. A source that has stopped goes straight on to the next track.
    if (source->IsPlaying() && source->Time() < length - 1.0 / fadeSpeed) return;
    StopRoutine(trackChange);
    // An empty playlist stops here, otherwise a change would be started again and again with no
    // clip.
    if (lastUsedGroup != nullptr && !lastUsedGroup->Clips().empty()) StartTrackChange(*lastUsedGroup);
}

}  // namespace baton
