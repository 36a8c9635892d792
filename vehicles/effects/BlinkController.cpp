/*
 * Shows a replacement material on the object's renderers for a while, then puts the normal ones
 * back. Init records both sets, and Blink and Restore only swap between them. Init must therefore
 * run while the normal materials are on.
 */
#include "vehicles/effects/BlinkController.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace baton {

void BlinkController::Init() {
    appearMaterial = appearMaterialBlueprint ? appearMaterialBlueprint->Clone() : nullptr;
    normalMaterials_.clear();
    appearMaterials_.clear();
    for (engine::MeshRenderer* r : GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        engine::Handle<engine::MeshRenderer> h(r);
        normalMaterials_.emplace_back(h, r->SharedMaterials());
        // One entry per material slot, all using the same clone, so a change to appearMaterial
        // affects the whole object.
        appearMaterials_.emplace_back(h, Materials(r->SharedMaterials().size(), appearMaterial));
    }
}

void BlinkController::StartBlink(float seconds) {
    // A new call restarts the time; no Restore is needed first, since the normal set comes from
    // Init.
    StopRoutine(running_);
    running_ = StartRoutine(Blink(seconds));
}

engine::Routine BlinkController::Blink(float seconds) {
    for (auto& [renderer, mats] : appearMaterials_) {
        if (engine::MeshRenderer* r = renderer.Get()) r->SetSharedMaterials(mats);
    }
    co_await engine::WaitSeconds(seconds);
    Restore();
}

void BlinkController::Restore() {
    for (auto& [renderer, mats] : normalMaterials_) {
        // Renderers destroyed since Init are skipped.
        if (engine::MeshRenderer* r = renderer.Get()) r->SetSharedMaterials(mats);
    }
}

}  // namespace baton
