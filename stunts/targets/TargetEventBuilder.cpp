/*
 * Reads a target event's camera settings, with a default for each, and creates the camera object
 * and the material for its targets. BuildLerpCamera reads the speed itself and stores it on the
 * camera; the delay is read separately through ReadLerpDelay and is not set on the camera here.
 */
#include "stunts/targets/TargetEventBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "race/track/TrackJsonReader.h"
#include "vehicles/cameras/CameraLerpCtrl.h"

namespace baton {

float TargetEventBuilder::ReadLerpDelay(const TrackJsonReader& event) {
    return event.Optional("cameraLerpDelay", 3.0f, [](const TrackJsonReader& v) { return v.Float(0.0f, 60.0f); });
}

CameraLerpCtrl* TargetEventBuilder::BuildLerpCamera(const StuntEventContext& context, const TrackJsonReader& event) {
    // Read before the check below, so the event's value goes through the reader even when no
    // camera is made.
    const float speed =
        event.Optional("cameraLerpSpeed", 1.0f, [](const TrackJsonReader& v) { return v.Float(0.01f, 100.0f); });
    if (!context.mainCamera || !context.vantageCamera || !context.vantagePoint) return nullptr;
    auto* camera = context.scene.CreateObject("TargetsCamera", &context.root)->AddComponent<CameraLerpCtrl>();
    camera->firstCamera = context.mainCamera;
    camera->secondCameraTr = context.vantageCamera;
    camera->secondCameraFinalTr = context.vantagePoint;
    camera->lerpSpeed = speed;
    // The list is optional: without one the camera is still built and returned.
    if (context.resettables) context.resettables->push_back(camera);
    return camera;
}

std::shared_ptr<engine::Material> TargetEventBuilder::TargetMaterial() {
    return std::make_shared<engine::Material>("StuntTarget", engine::ShadingModel::Lit, glm::vec4(1.0f));
}

}  // namespace baton
