#pragma once
// What one camera draws this frame: the visible mesh renderers it sees, in the
// order the renderer draws them. Shared by the GL and the null renderer so the
// headless build culls and sorts exactly like the real one.

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Camera;
class Material;
class MeshRenderer;
struct SubMesh;

struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    const Material* material = nullptr;
    size_t subMesh = 0;
    glm::mat4 model{1.0f};
    float distance = 0.0f;  ///< metres from the camera to the bounds centre
};

struct DrawList {
    std::vector<DrawItem> opaque;       ///< front to back
    std::vector<DrawItem> transparent;  ///< back to front
    size_t Count() const { return opaque.size() + transparent.size(); }
};

/// Collects the live renderers on the camera's layers whose world bounds touch
/// its view (`aspect` = width / height), one item per sub-mesh with a material.
DrawList BuildDrawList(const Camera& camera, float aspect);

/// Live cameras, lowest depth first (creation order among equal depths).
std::vector<const Camera*> CamerasInOrder();

}  // namespace engine
