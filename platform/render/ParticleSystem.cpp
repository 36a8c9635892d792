/*
 * Spawns, ages and removes particles on the CPU. Playing emits the burst at once, and each
 * simulation step then adds any continuous emission, moves and fades the particles, and drops the
 * expired ones. Particles live in world space, so those already emitted do not follow the object
 * when it moves.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

ParticleSystem::ParticleSystem() { RenderRegistry<ParticleSystem>::Add(this); }

ParticleSystem::~ParticleSystem() { RenderRegistry<ParticleSystem>::Remove(this); }

void ParticleSystem::Start() {
    if (playOnStart) {
        Play();
    }
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

// Restarts the emission clock but keeps living particles, so calling it again adds a second burst
// to them.
void ParticleSystem::Play() {
    emitting_ = true;
    emitClock_ = 0.0f;
    emitCarry_ = 0.0f;
    Emit(settings.burstCount);
}

void ParticleSystem::Emit(int count) {
    const Transform& t = GetTransform();
    glm::vec3 origin = t.Position();
    glm::vec3 up = t.Up(), right = t.Right(), forward = t.Forward();
    float spread = glm::radians(settings.spreadAngle);
    for (int i = 0; i < count; ++i) {
        float tilt = Random::Range(0.0f, spread);
        float around = Random::Range(0.0f, glm::two_pi<float>());
        // A unit direction inside a cone: `tilt` leans away from up and `around` turns about it. A
        // tilt of 0 gives exactly up.
        glm::vec3 dir = up * std::cos(tilt) + (right * std::cos(around) + forward * std::sin(around)) * std::sin(tilt);
        float speed = settings.startSpeed * Random::Range(0.6f, 1.0f);
        particles_.push_back(Particle{origin, dir * speed, 0.0f, settings.startSize, settings.startColor});
    }
}

void ParticleSystem::Simulate(float dt) {
    if (emitting_) {
        emitClock_ += dt;
        // Carries the fraction of a particle between frames so low rates still emit: at 100 per
        // second and dt 0.016, 1.6 emits 1 and keeps 0.6, then 2.2 emits 2.
        emitCarry_ += settings.emissionRate * dt;
        int whole = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(whole);
        Emit(whole);
        // Tested after emitting; with a duration of 0 the first step ends emission.
        emitting_ = emitClock_ < settings.duration;
    }
    // Clamped so a long frame stops particles instead of reversing them: drag 1.5 with dt 1 would
    // give -0.5.
    float keep = std::max(0.0f, 1.0f - settings.drag * dt);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep - glm::vec3(0.0f, settings.gravity * dt, 0.0f);
        p.position += p.velocity * dt;
        // Avoids dividing by a zero lifetime; such particles are erased below in the same step.
        float f = settings.lifetime > 0.0f ? std::min(p.age / settings.lifetime, 1.0f) : 1.0f;
        p.size = glm::mix(settings.startSize, settings.endSize, f);
        p.color = glm::mix(settings.startColor, settings.endColor, f);
    }
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= settings.lifetime; });
    if (!IsAlive() && stopAction == ParticleStopAction::Destroy && !destroyRequested_) {
        // Set first so that later steps do not request destruction again.
        destroyRequested_ = true;
        if (Scene* scene = GetScene()) {
            scene->Destroy(&GetGameObject());
        }
    }
}

}  // namespace engine
