#pragma once
// Draws a mesh at its object's transform with one material per sub-mesh.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"

namespace engine {

/// Mesh and materials are shared (shared_ptr) with every copy of the model; the
/// property block is this renderer's own and overrides the materials' values.
class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

    /// One material per sub-mesh; a missing slot draws with the last material.
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }
    void SetSharedMaterial(std::shared_ptr<Material> material) { materials_ = {std::move(material)}; }
    /// The material used for sub-mesh `slot`, or null when the renderer has none.
    const Material* MaterialForSlot(size_t slot) const;

    /// Replaces this renderer's overrides with a copy of `block` (empty clears them).
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    /// Copies this renderer's overrides into `out`.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }

    /// Mesh bounds in the object's own space (zero box without a mesh).
    Bounds LocalBounds() const;
    /// Mesh bounds after the object's world transform.
    Bounds WorldBounds() const;

    /// True when the renderer and its object are switched on and it has a mesh.
    bool IsVisible() const;

private:
    std::shared_ptr<const Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> materials_;
    MaterialPropertyBlock block_;
};

}  // namespace engine
