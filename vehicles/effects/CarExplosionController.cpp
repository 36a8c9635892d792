/*
 * Stages a car's explosion from a marker object. Explode takes the pose of explodedGo, plays the
 * cloud and the sound there, then builds the wreck as a separate object without a parent, with its
 * own body and timer. Awake hides the marker, whose transform still supplies the pose. The wreck
 * removes itself, so a raw pointer kept by the caller goes stale after kWreckLifetime.
 */
#include "vehicles/effects/CarExplosionController.h"

#include "platform/assets/ModelAsset.h"
#include "platform/audio/SoundEffects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/effects/SmokePuffController.h"

namespace baton {

namespace {

// Removes its object after a delay; lives on the wreck so the wreck goes even
// when the car that threw it is gone first.
class DestroyAfter : public engine::Component {
public:
    explicit DestroyAfter(float seconds) : seconds_(seconds) {}
    void Start() override { StartRoutine(Run()); }

private:
    engine::Routine Run() {
        co_await engine::WaitSeconds(seconds_);
        if (engine::Scene* s = GetScene()) s->Destroy(&GetGameObject());
    }
    float seconds_;
};

}  // namespace

void CarExplosionController::Awake() {
    if (engine::GameObject* go = explodedGo.Get()) {
        go->SetActive(false);
    }
}

engine::GameObject* CarExplosionController::Explode() {
    engine::GameObject* marker = explodedGo.Get();
    engine::Scene* scene = GetScene();
    if (marker == nullptr || scene == nullptr) {
        return nullptr;
    }
    glm::vec3 pos = marker->GetTransform().Position();
    glm::quat rot = marker->GetTransform().Rotation();
    SpawnParticleBurst(*scene, "Explosion", explosionFxBlueprint, pos, rot, nullptr);
    engine::SoundEffects::PlayAt(engine::SoundEffect::Explosion, pos);
    // Checked only after the cloud and the sound, so a car without a wreck model still gets both.
    if (!explodedBlueprint) {
        return nullptr;
    }
    engine::GameObject* wreck = explodedBlueprint->Instantiate(*scene, nullptr);
    wreck->GetTransform().SetPositionAndRotation(pos, rot);
    for (engine::MeshRenderer* r : wreck->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // A renderer with no slots still gets one; three slots get three pointers to the same
        // shared material.
        r->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(
            std::max<size_t>(1, r->SharedMaterials().size()), explodedMat));
    }
    wreck->AddComponent<engine::Rigidbody>()->SetMass(kWreckMass);
    wreck->AddComponent<DestroyAfter>(kWreckLifetime);
    wreck->SetActive(true);
    return wreck;
}

}  // namespace baton
