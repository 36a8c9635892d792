#pragma once
// TouchDragArea: an invisible screen area that reports touches: pointer down, every
// movement while dragging (delta in screen px since the previous event) and the
// end of the drag. Drives the drag-to-rotate of the car on display. A colour
// with alpha > 0 makes the area visible (for debugging layouts).

#include "platform/core/Event.h"
#include "platform/ui/Image.h"

#include <glm/vec2.hpp>

namespace engine::ui {

class TouchDragArea : public Image {
public:
    TouchDragArea();

    /// Raised with the pointer's screen position (px) when it goes down on the area.
    Event<glm::vec2> OnPointerDown;
    /// Raised with the pointer's movement since the previous event, screen px.
    Event<glm::vec2> OnDrag;
    /// Raised when the dragging pointer is lifted or the drag is cancelled; also after a
    /// press without movement, so every OnPointerDown is followed by one OnEndDrag.
    Event<> OnEndDrag;

    bool IsDragging() const { return pressed; }

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    void HandlePointerDown(const PointerEvent& e) override;
    void HandleDrag(const PointerEvent& e) override;
    void HandlePointerUp(const PointerEvent&, bool inside) override;
    void HandlePointerCancel() override;

private:
    void End();

    bool pressed = false;
};

}  // namespace engine::ui
