#pragma once
// CanvasGroup: a component beside a widget that fades and locks its whole
// subtree. Alpha multiplies the alpha of everything drawn in the subtree
// (nested groups multiply). A non-interactable group keeps its subtree from
// reacting (widgets still block pointers); a group that does not block pointers
// lets them pass through its subtree to what is behind. Fading screens use it.

#include "platform/core/Component.h"

namespace engine::ui {

class CanvasGroup : public engine::Component {
public:
    /// Opacity of the subtree, clamped to 0..1.
    void SetAlpha(float value);
    float Alpha() const { return alpha; }
    void SetInteractable(bool value) { interactable = value; }
    bool Interactable() const { return interactable; }
    void SetBlocksPointer(bool value) { blocksPointer = value; }
    bool BlocksPointer() const { return blocksPointer; }

private:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksPointer = true;
};

}  // namespace engine::ui
