#pragma once
/// What the scene builders of the two target events (bowling, darts) share: the optional camera
/// settings of their "event" object,
///   "cameraLerpDelay": 3   seconds after the controls go before the camera swings over,
///   "cameraLerpSpeed": 1   share of the glide covered per second,
/// the camera that swings over to the targets (the stunt section's vantage point, when it has
/// one), and the material the targets are drawn with.
#include <memory>

#include "stunts/session/StuntEventBuilder.h"

namespace engine {
class Material;
}

namespace baton {

class CameraLerpCtrl;

class TargetEventBuilder : public StuntEventBuilder {
protected:
    /// Seconds; 3 when the event does not say.
    static float ReadLerpDelay(const TrackJsonReader& event);
    /// A glide from the follow camera to the stunt section's vantage point, added to the scene's
    /// resettables; nullptr when the scene has no vantage point or no cameras for it.
    static CameraLerpCtrl* BuildLerpCamera(const StuntEventContext& context, const TrackJsonReader& event);
    /// A lit material that shows the colours written into the targets' vertices.
    static std::shared_ptr<engine::Material> TargetMaterial();
};

}  // namespace baton
