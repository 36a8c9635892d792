#pragma once
/// Turns a loaded car or airplane model into a race vehicle, ready for the network: a car
/// is assembled (body, controller, wheels, look helper) and given a hull collider around
/// its "Body" node; an airplane gets a gravity-free body, a hull around its "Fuselage"
/// node, its PlaneController and a camera look point behind it. Both get the
/// VehicleMarker, the appearance blink, the explosion, the car-change smoke puff and,
/// last, the MultiplayerCarController.
#include "data/PlLvlSpritesConfigSO.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "vehicles/assembly/CarResourceHandle.h"
#include "vehicles/network/MpLabelCarModule.h"
#include "vehicles/network/VehicleMarker.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace baton {

class MultiplayerCarController;

/// The designer content every race vehicle shares; defaults stand in for what is not set.
struct RaceVehicleContent {
    /// Shown during the appearance blink (a pale glow by default).
    std::shared_ptr<engine::Material> appearMaterial;
    /// Put on the wreck thrown by an explosion (charred grey by default).
    std::shared_ptr<engine::Material> explodedMaterial;
    engine::ParticleSettings explosionFx;
    engine::ParticleSettings smokePuff;
    /// The name label template and its level badges (see MpLabelCarModule).
    MpLabelCarModule::LabelBlueprint labelBlueprint;
    const PlLvlSpritesConfigSO* levelSprites = nullptr;
};

/// Mass of an airplane, kg; it flies by setting its velocities, so only contacts feel it.
inline constexpr float kPlaneMass = 800.0f;
/// Where the camera rides on an airplane, metres behind and above its origin.
inline constexpr float kPlaneLookBack = 9.0f;
inline constexpr float kPlaneLookUp = 2.5f;

/// A box collider around the mesh of node `name` of a car or airplane, on a child of that node
/// (a fallback box on the root for a model without it): what the vehicle's body collides with.
void AddHull(engine::Scene& scene, engine::GameObject& root, const char* name);

/// The new vehicle's race component (its root is a new root object of `scene` at the given
/// pose), or nullptr for a null model.
MultiplayerCarController* BuildRaceVehicle(const Blueprint& model, VehicleType type, engine::Scene& scene,
                                           const glm::vec3& position, const glm::quat& rotation,
                                           const RaceVehicleContent& content);

}  // namespace baton
