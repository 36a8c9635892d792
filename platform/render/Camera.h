#pragma once
// A perspective camera: what the renderer draws and where it draws it.

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

class RenderTarget;

enum class ClearMode { Color = 0, Sky = 1 };

/// Cameras are drawn in ascending `depth`; each draws the renderers whose
/// object layer is in `cullingMask` into `target` (not owned) or the screen.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;   ///< vertical, degrees
    float nearClip = 0.1f;       ///< metres
    float farClip = 1000.0f;     ///< metres
    int depth = 0;               ///< draw order, lower first
    unsigned cullingMask = ~0u;  ///< bit n set: draws objects of layer n
    ClearMode clearMode = ClearMode::Sky;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};  ///< RGBA 0..1, ClearMode::Color
    glm::vec3 skyTop{0.33f, 0.55f, 0.85f};            ///< RGB 0..1 at the top of the view
    glm::vec3 skyHorizon{0.80f, 0.87f, 0.93f};        ///< RGB 0..1 at the bottom of the view
    RenderTarget* target = nullptr;                   ///< null: the screen

    glm::mat4 ViewMatrix() const;
    /// `aspect` = width / height of the image drawn.
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::vec3 Position() const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
};

}  // namespace engine
