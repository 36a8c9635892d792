/*
 * Registers mesh renderers for drawing and answers the queries about material, bounds and
 * visibility, tolerating a missing mesh or material list.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

MeshRenderer::MeshRenderer() { RenderRegistry<MeshRenderer>::Add(this); }

MeshRenderer::~MeshRenderer() { RenderRegistry<MeshRenderer>::Remove(this); }

const Material* MeshRenderer::MaterialForSlot(size_t slot) const {
    if (materials_.empty()) {
        return nullptr;
    }
    // Slots past the end are clamped: with 2 materials, slot 5 gives min(5, 1) = 1. The pointer is
    // borrowed from the shared material.
    return materials_[std::min(slot, materials_.size() - 1)].get();
}

Bounds MeshRenderer::LocalBounds() const { return mesh_ ? mesh_->LocalBounds() : Bounds{}; }

Bounds MeshRenderer::WorldBounds() const { return LocalBounds().Transformed(GetTransform().LocalToWorldMatrix()); }

bool MeshRenderer::IsVisible() const { return mesh_ && IsActiveAndEnabled(); }

}  // namespace engine
