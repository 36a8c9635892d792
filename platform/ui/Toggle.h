#pragma once
// Toggle: an on/off switch. A click flips it and raises OnValueChanged; SetIsOn
// raises it only when the state changes; SetIsOnWithoutNotify never does.
// An optional caption is a Label child drawn to the right of the switch.

#include "platform/core/Event.h"
#include "platform/ui/Widget.h"

namespace engine::ui {

class Toggle : public Widget {
public:
    Toggle();

    /// Raised with the new state when it changes through a click or SetIsOn.
    Event<bool> OnValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn = value; }
    void SetInteractable(bool value) { interactable = value; }
    bool Interactable() const override { return interactable; }

    bool HandlesPress() const override { return true; }
    void HandleClick(const PointerEvent&) override;
    void Draw(DrawContext& ctx) const override;

private:
    bool isOn = false;
    bool interactable = true;
};

}  // namespace engine::ui
