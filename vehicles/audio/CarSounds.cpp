/*
 * Builds a car's sound objects in one call. The engine parts share a new child of the car root,
 * while the impact sound sits on the root itself. The feed looks upward for its VehicleController,
 * so the child has to stay below the car.
 */
#include "vehicles/audio/CarSounds.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/EngineSoundGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleAudio.h"
#include "vehicles/audio/CarImpactSound.h"
#include "vehicles/audio/EngineSoundFeed.h"

namespace baton {
namespace {

void EnsureListener() {
    // An existing listener is kept; with no scene manager or no camera nothing is added, and the
    // next car added tries again.
    if (engine::AudioListener::Current() != nullptr) return;
    engine::SceneManager* scenes = engine::SceneManager::Current();
    engine::Camera* camera = scenes ? scenes->FindObjectOfType<engine::Camera>() : nullptr;
    if (camera != nullptr) camera->GetGameObject().AddComponent<engine::AudioListener>();
}

}  // namespace

void AddCarSounds(engine::GameObject& carRoot) {
    engine::Scene& scene = *carRoot.GetScene();
    engine::GameObject* engineSound = scene.CreateObject("EngineSound", &carRoot);
    // A VehicleAudio already on the car is kept, so the car does not end up with two models.
    if (carRoot.GetComponentInChildren<engine::VehicleAudio>(true) == nullptr) {
        engineSound->AddComponent<engine::VehicleAudio>();
    }
    engineSound->AddComponent<engine::EngineSoundGenerator>();
    engineSound->AddComponent<EngineSoundFeed>();
    carRoot.AddComponent<CarImpactSound>();
    EnsureListener();
}

}  // namespace baton
