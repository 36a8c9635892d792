#pragma once
// The full-screen pass of a camera. Enabled/disabled through the component's
// own switch; while enabled the camera's image goes through the profile below.

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

/// The "wasted" look: colour drained, image darkened, red closing in from the edges.
struct PostProfile {
    float saturation = 0.15f;                    ///< 0 grey .. 1 unchanged
    float brightness = 0.6f;                     ///< multiplier of the image
    glm::vec3 vignetteColor{0.55f, 0.0f, 0.0f};  ///< RGB 0..1
    float vignetteStrength = 0.85f;              ///< 0 none .. 1 edges fully vignette colour
};

/// Put it next to a Camera; a scene that wants the pass off at first disables
/// the component after adding it.
class PostProcessLayer : public Component {
public:
    PostProfile profile;
};

}  // namespace engine
