#pragma once
/// The game's short sounds, made in code the first time each is asked for (so there are no
/// effect files to ship or to lose): interface clicks, the countdown's beeps, collisions,
/// explosions and the car horn. Each is a mono clip at 22050 Hz; interface sounds are heard
/// as they are, the others can be placed in the world.
#include <memory>

#include <glm/vec3.hpp>

namespace engine {

class AudioClip;

enum class SoundEffect {
    Click = 0,          ///< a button press, 10 ms
    CountdownBeep = 1,  ///< one count of the countdown, 880 Hz, 0.18 s
    CountdownGo = 2,    ///< the end of the countdown, 1320 Hz, 0.5 s
    Collision = 3,      ///< a knock of metal on something, 0.4 s
    Explosion = 4,      ///< a car blowing up, 1.8 s
    Horn = 5,           ///< a two-tone car horn, 0.6 s
};

class SoundEffects {
public:
    /// The effect's clip, made on first use and kept.
    static std::shared_ptr<AudioClip> Clip(SoundEffect effect);
    /// Plays the effect as it is (interface sounds) at `volume` 0..1, through the Interface group.
    static void Play(SoundEffect effect, float volume = 1.0f);
    /// Plays the effect at `position` in the world, through the Effects group.
    static void PlayAt(SoundEffect effect, const glm::vec3& position, float volume = 1.0f);
};

}  // namespace engine
