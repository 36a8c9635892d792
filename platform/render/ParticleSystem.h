#pragma once
// A small CPU particle system drawn as soft camera-facing discs (smoke puffs,
// dust, explosion clouds).

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

struct ParticleSettings {
    int burstCount = 24;                              ///< particles emitted at once when playing starts
    float emissionRate = 0.0f;                        ///< further particles per second while playing
    float duration = 0.0f;                            ///< seconds of continuous emission after the burst
    float lifetime = 1.2f;                            ///< seconds one particle lives
    float startSize = 0.4f;                           ///< diameter at birth, metres
    float endSize = 1.6f;                             ///< diameter at death, metres
    float startSpeed = 2.0f;                          ///< metres per second at birth
    float spreadAngle = 60.0f;                        ///< degrees off the object's up axis
    float gravity = -0.5f;                            ///< metres per second squared along world y (negative rises)
    float drag = 1.5f;                                ///< fraction of speed lost per second
    glm::vec4 startColor{0.85f, 0.85f, 0.85f, 0.8f};  ///< RGBA 0..1
    glm::vec4 endColor{0.6f, 0.6f, 0.6f, 0.0f};       ///< RGBA 0..1
};

enum class ParticleStopAction { None = 0, Destroy = 1 };

struct Particle {
    glm::vec3 position{0.0f};  ///< world, metres
    glm::vec3 velocity{0.0f};  ///< world, metres per second
    float age = 0.0f;          ///< seconds
    float size = 0.0f;         ///< current diameter, metres
    glm::vec4 color{1.0f};     ///< current RGBA
};

/// Simulated in Update with the scaled frame time; with stopAction Destroy the
/// object destroys itself once emission has ended and the last particle died.
class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    ParticleSettings settings;
    ParticleStopAction stopAction = ParticleStopAction::None;
    bool playOnStart = true;

    void Start() override;
    void Update() override;

    /// Emits the burst and begins continuous emission.
    void Play();
    /// Ends emission; living particles fade out.
    void Stop() { emitting_ = false; }
    /// Emitting or any particle still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }

    /// Advances the simulation by `dt` seconds (Update calls it with the frame time).
    void Simulate(float dt);

private:
    void Emit(int count);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool destroyRequested_ = false;
    float emitClock_ = 0.0f;
    float emitCarry_ = 0.0f;
};

}  // namespace engine
