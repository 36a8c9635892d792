/*
 * Writes one position-based value to the renderers; call SetShift again after moving the object or
 * changing the fields.
 */
#include "vehicles/effects/SetMaterialColorShift.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace baton {

void SetMaterialColorShift::SetShift() {
    float value = shift + glm::length(GetTransform().Position()) * shiftScale;
    for (engine::MeshRenderer* r : GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        engine::MaterialPropertyBlock block;
        // Starting from the present block carries its other values through the write.
        r->GetPropertyBlock(block);
        block.SetFloat("_ColorShift", value);
        r->SetPropertyBlock(block);
    }
}

}  // namespace baton
