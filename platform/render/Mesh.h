#pragma once
// Triangle mesh data with sub-meshes (one per material slot of a renderer).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Bounds.h"
#include "platform/render/GpuResource.h"

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};   ///< metres, mesh space
    glm::vec3 normal{0, 1, 0};  ///< unit length
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};  ///< multiplied into the material colour
};

/// A range of the index list drawn with one material slot.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// Shared between renderers (and between copies of a model) through shared_ptr.
/// Call Finish() after filling vertices/indices so bounds and sub-meshes agree.
class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;

    /// Recomputes the bounds; adds one sub-mesh over every index when none was given.
    void Finish();
    /// Local-space box of all vertices (zero box for an empty mesh).
    const Bounds& LocalBounds() const { return bounds_; }
    /// True when the mesh references only existing vertices.
    bool IsValid() const;

    GpuResource* Gpu() const { return gpu_.get(); }
    void SetGpu(std::unique_ptr<GpuResource> gpu) const { gpu_ = std::move(gpu); }
    /// Drops the GPU copy so the next draw uploads the changed data again.
    void MarkChanged() { gpu_.reset(); }

private:
    Bounds bounds_;
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace engine
