#pragma once
// The scene's sun: a directional light along its object's forward axis.

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

/// The renderer uses the first live light it finds; without one it uses a
/// default sun from above and in front.
class DirectionalLight : public Component {
public:
    DirectionalLight();
    ~DirectionalLight() override;

    glm::vec3 color{1.0f, 0.97f, 0.92f};     ///< RGB 0..1
    float intensity = 1.0f;                  ///< multiplier of `color`
    glm::vec3 ambient{0.38f, 0.42f, 0.48f};  ///< RGB 0..1 light from every side

    /// Unit direction the light travels, world space.
    glm::vec3 Direction() const;
};

}  // namespace engine
