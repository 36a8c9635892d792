#pragma once
/// The background music player: one per game, kept across scene loads. It plays a shuffled
/// menu playlist or race playlist through one two-dimensional source routed to the mixer's
/// Music group, and cross-fades between tracks: the playing track fades out at fadeSpeed
/// per second, the next one starts and fades in to `volume`. A track that nears its end
/// (its last 1 / fadeSpeed seconds) fades out into the next one of the same playlist. When
/// nothing is playing (the first track of a run) the new track starts at once and fades in.
///
/// The player's music volume (the profile's MusicVol, changed in the audio settings) sets
/// the mixer's exposed "MusicVolume" to 20 x log10(max(v, 1e-5)) dB, at once.
///
/// Creation: the first player becomes Instance() and moves to the scenes that survive loads;
/// a player created while one exists destroys itself, so the music goes on without a break.
/// Fades run on the unscaled frame time, so pausing the game does not stall the music.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Subscription.h"
#include "vehicles/audio/MusicGroup.h"

namespace engine {
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace baton {

class MusicController : public engine::Component {
public:
    /// The live player, or null.
    static MusicController* Instance() { return instance; }

    ~MusicController() override;

    /// Level of the player's own source after a fade-in, 0..1.
    float volume = 0.75f;
    /// Volume change per second during fades.
    float fadeSpeed = 1.0f;

    /// Where the music goes (the mixer's Music group, whose "MusicVolume" the player sets,
    /// unless set otherwise before the player wakes). Not owned.
    engine::AudioMixerGroup* OutputGroup() const { return outputGroup; }
    void SetOutputGroup(engine::AudioMixerGroup* group) { outputGroup = group; }
    MusicGroup& MenuGroup() { return menuGroup; }
    MusicGroup& RaceGroup() { return raceGroup; }
    /// The source the player made for itself (null before it woke).
    engine::AudioSource* Source() const { return source; }
    /// True while a track change is fading.
    bool InSwitchMode() const { return inSwitchMode; }

    /// The menu scene started: the next menu track.
    void PlayNextMenu();
    /// A race or a stunt event started: the next race track.
    void PlayNextRace();
    /// Sets the mixer's "MusicVolume" to 20 x log10(max(v, 1e-5)) dB.
    void SetVolume(float v);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayNext(MusicGroup& group);
    void StartTrackChange(MusicGroup& group);
    engine::Routine TrackChange(MusicGroup* group);

    static inline MusicController* instance = nullptr;

    engine::AudioMixerGroup* outputGroup = nullptr;
    MusicGroup menuGroup;
    MusicGroup raceGroup;
    engine::AudioSource* source = nullptr;
    bool inSwitchMode = false;
    MusicGroup* lastUsedGroup = nullptr;
    engine::RoutineHandle trackChange;
    engine::Subscription volumeChanged;
};

}  // namespace baton
