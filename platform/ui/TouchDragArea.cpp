/*
 * Passes pointer movement on as drag events between a press and its lift or cancel, tracked by one
 * flag.
 */
#include "platform/ui/TouchDragArea.h"

namespace engine::ui {

TouchDragArea::TouchDragArea() { SetColor({0.0f, 0.0f, 0.0f, 0.0f}); }

void TouchDragArea::HandlePointerDown(const PointerEvent& e) {
    pressed = true;
    OnPointerDown.Invoke(e.position);
}

void TouchDragArea::HandleDrag(const PointerEvent& e) {
    if (pressed) {
        OnDrag.Invoke(e.delta);
    }
}

void TouchDragArea::HandlePointerUp(const PointerEvent&, bool) { End(); }

void TouchDragArea::HandlePointerCancel() { End(); }

void TouchDragArea::End() {
    if (!pressed) {
        return;
    }
    // Cleared before the event, so a listener already sees IsDragging() as false.
    pressed = false;
    OnEndDrag.Invoke();
}

}  // namespace engine::ui
