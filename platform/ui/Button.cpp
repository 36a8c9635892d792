/*
 * Turns pointer callbacks into a held flag and events. Lifting, cancelling, disabling and losing
 * interactability all end in Release, which does nothing unless a press is open. DrawColor picks
 * the shade from the same flag and the interactable switch.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiStyle.h"

#include <glm/geometric.hpp>

namespace engine::ui {

Button::Button() {
    SetColor(style::kAccent);
    SetCornerRadius(style::kCornerRadius);
}

void Button::SetInteractable(bool value) {
    interactable = value;
    if (!value) {
        Release();
    }
}

Label* Button::Caption() const {
    for (Widget* child : ChildWidgets()) {
        if (auto* label = dynamic_cast<Label*>(child)) {
            return label;
        }
    }
    return nullptr;
}

void Button::HandlePointerDown(const PointerEvent&) {
    held = true;
    OnPointerDown.Invoke();
}

void Button::HandlePointerUp(const PointerEvent&, bool) { Release(); }

void Button::HandleClick(const PointerEvent&) {
    OnAnyClick.Invoke();
    OnClick.Invoke();
}

void Button::HandlePointerCancel() { Release(); }

void Button::OnDisable() {
    Release();
    Image::OnDisable();
}

void Button::Release() {
    if (!held) {
        return;
    }
    // Cleared before the event, so a listener already reads IsHeld() as false and a nested Release
    // raises no second pointer-up.
    held = false;
    OnPointerUp.Invoke();
}

Color Button::DrawColor() const {
    Color c = GetColor();
    if (!interactable) {
        // Greyed out: mostly the colour's own brightness, and fainter.
        const float grey = glm::dot(glm::vec3(c), glm::vec3(0.3f, 0.59f, 0.11f));
        // Pure red has grey 0.3 and turns into (0.44, 0.24, 0.24): a fifth of the colour, four
        // fifths grey.
        c = Color(glm::mix(glm::vec3(c), glm::vec3(grey), 0.8f), c.a * style::kDisabledAlpha);
    } else if (held) {
        c = Color(glm::vec3(c) * style::kPressedShade, c.a);
    }
    return c;
}

}  // namespace engine::ui
