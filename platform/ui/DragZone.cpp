/*
 * Reports a press, its movement and its end as events from a fully transparent widget; the pressed
 * flag drops moves and ends that have no press.
 */
#include "platform/ui/DragZone.h"

namespace engine::ui {

DragZone::DragZone() { SetColor({0.0f, 0.0f, 0.0f, 0.0f}); }

void DragZone::HandlePointerDown(const PointerEvent& e) {
    pressed = true;
    OnPointerDown.Invoke(e.position);
}

void DragZone::HandleDrag(const PointerEvent& e) {
    if (pressed) {
        OnDrag.Invoke(e.delta);
    }
}

void DragZone::HandlePointerUp(const PointerEvent&, bool) { End(); }

void DragZone::HandlePointerCancel() { End(); }

void DragZone::End() {
    if (!pressed) {
        return;
    }
    pressed = false;
    OnEndDrag.Invoke();
}

}  // namespace engine::ui
