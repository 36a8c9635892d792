#pragma once
// Slider: a horizontal track with a handle; the player presses or drags along
// it to choose a value in [minValue, maxValue].
//
// SetValue clamps (and rounds with whole numbers) and raises OnValueChanged
// when the value changes; SetValueWithoutNotify does the same silently (for
// showing a stored setting without writing it back).

#include "platform/core/Event.h"
#include "platform/ui/Widget.h"

namespace engine::ui {

class Slider : public Widget {
public:
    Slider();

    /// Raised with the new value whenever the value changes through SetValue or the pointer.
    Event<float> OnValueChanged;

    /// Sets the range (the ends in either order); the value is clamped into it silently.
    void SetRange(float minValue, float maxValue);
    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    /// Rounds every value to a whole number.
    void SetWholeNumbers(bool value) { wholeNumbers = value; }
    float Value() const { return value; }
    /// The value as a share of the range, 0..1 (0 when the range is empty).
    float NormalizedValue() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetInteractable(bool value) { interactable = value; }
    bool Interactable() const override { return interactable; }

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    void HandlePointerDown(const PointerEvent& e) override;
    void HandleDrag(const PointerEvent& e) override;
    void Draw(DrawContext& ctx) const override;

private:
    void SetFromPointer(float x);
    float Constrain(float v) const;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    bool interactable = true;
};

}  // namespace engine::ui
