/*
 * Makes a label from the blueprint, or the default one when that is empty, attaches it to the
 * vehicle and fills it; call Init once per vehicle, as each call makes another label and the
 * handle keeps only the latest.
 */
#include "vehicles/network/MpLabelCarModule.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "vehicles/network/MpCarLabel.h"

namespace baton {

MpCarLabel& MpLabelCarModule::Init(engine::GameObject& car, const RacePlayerInfo& player, engine::Camera* camera) {
    engine::Scene& scene = *car.GetScene();
    MpCarLabel& made = carLabelBlueprint ? carLabelBlueprint(scene) : MpCarLabel::Create(scene, lvlSpritesConfigSo);
    engine::Transform& node = made.GetTransform();
    const engine::Transform& carNode = car.GetTransform();
    node.SetPositionAndRotation(carNode.Position() + glm::vec3(0.0f, kSpawnHeight, 0.0f), carNode.Rotation());
    node.SetParent(&car.GetTransform(), true);
    made.mainCamera = camera;
    made.Init(player);
    label = &made;
    return made;
}

}  // namespace baton
