/*
 * Builds a one-shot particle object: create it under the parent, place it in world space,
 * configure its system, then play it. SpawnEffect feeds this with its own pose and returns null
 * outside a scene.
 */
#include "vehicles/effects/SmokePuffController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace baton {

engine::ParticleSystem* SpawnParticleBurst(engine::Scene& scene, const char* name,
                                           const engine::ParticleSettings& settings, const glm::vec3& position,
                                           const glm::quat& rotation, engine::GameObject* parent) {
    engine::GameObject* obj = scene.CreateObject(name, parent);
    obj->GetTransform().SetPositionAndRotation(position, rotation);
    auto* ps = obj->AddComponent<engine::ParticleSystem>();
    // Automatic start is switched off so that the burst begins at the explicit Play, once settings
    // and stop action are in place.
    ps->playOnStart = false;
    ps->settings = settings;
    ps->stopAction = engine::ParticleStopAction::Destroy;
    ps->Play();
    return ps;
}

engine::ParticleSystem* SmokePuffController::SpawnEffect() {
    engine::Scene* scene = GetScene();
    if (scene == nullptr) {
        return nullptr;
    }
    const engine::Transform& t = GetTransform();
    return SpawnParticleBurst(*scene, "SmokePuff", puffBlueprint, t.Position(), t.Rotation(), &GetGameObject());
}

}  // namespace baton
