#pragma once
// The smoke puff of a car change: a particle burst at the component's pose,
// parented to it, that destroys itself when its particles die.

#include "platform/core/Component.h"
#include "platform/render/ParticleSystem.h"

namespace baton {

class SmokePuffController : public engine::Component {
public:
    /// The puff's particle settings (content).
    engine::ParticleSettings puffBlueprint;

    /// Creates the puff object ("SmokePuff") and returns its particle system.
    engine::ParticleSystem* SpawnEffect();
};

/// A self-destroying particle burst at a world pose under `parent` (may be null).
engine::ParticleSystem* SpawnParticleBurst(engine::Scene& scene, const char* name,
                                           const engine::ParticleSettings& settings, const glm::vec3& position,
                                           const glm::quat& rotation, engine::GameObject* parent);

}  // namespace baton
