/*
 * Keeps one constrained number in step with the pointer and draws it. A press or drag goes through
 * SetFromPointer to SetValue, which raises OnValueChanged only on a real change, while SetRange
 * and SetValueWithoutNotify store silently. Draw places the handle from the stored value, not from
 * the pointer, so it snaps when values are rounded.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/DrawContext.h"
#include "platform/ui/UiStyle.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

Slider::Slider() { SetRaycastTarget(true); }

void Slider::SetRange(float minV, float maxV) {
    minValue = std::min(minV, maxV);
    maxValue = std::max(minV, maxV);
    value = Constrain(value);
}

float Slider::NormalizedValue() const {
    const float span = maxValue - minValue;
    return span > 0.0f ? (value - minValue) / span : 0.0f;
}

float Slider::Constrain(float v) const {
    // std::clamp cannot order NaN, and a stored NaN never equals itself, so SetValue would raise
    // the event on every call.
    if (std::isnan(v)) {
        v = minValue;
    }
    v = std::clamp(v, minValue, maxValue);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    const float next = Constrain(v);
    if (next == value) {
        return;
    }
    value = next;
    OnValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) { value = Constrain(v); }

void Slider::SetFromPointer(float x) {
    const Rect& r = ScreenRect();
    const float t = r.Width() > 0.0f ? std::clamp((x - r.min.x) / r.Width(), 0.0f, 1.0f) : 0.0f;
    // With whole numbers, a range of 0..10 and a track from x = 100 to 300, a pointer at 165 gives
    // 3.25, stored as 3; moving on to 168 gives 3.4, again 3, so no event.
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::HandlePointerDown(const PointerEvent& e) { SetFromPointer(e.position.x); }

void Slider::HandleDrag(const PointerEvent& e) { SetFromPointer(e.position.x); }

void Slider::Draw(DrawContext& ctx) const {
    const Rect& r = ScreenRect();
    const float trackHeight = std::max(r.Height() * 0.25f, 2.0f);
    const float midY = r.Center().y;
    const Rect track{{r.min.x, midY - trackHeight * 0.5f}, {r.max.x, midY + trackHeight * 0.5f}};
    const float handleX = r.min.x + r.Width() * NormalizedValue();
    const float alpha = interactable ? 1.0f : style::kDisabledAlpha;
    auto faded = [alpha](Color c) { return Color(glm::vec3(c), c.a * alpha); };
    ctx.FillRect(track, faded(style::kTrack), style::kCornerRadius);
    ctx.FillRect(Rect{track.min, {handleX, track.max.y}}, faded(style::kAccent), style::kCornerRadius);
    ctx.FillCircle({handleX, midY}, r.Height() * 0.45f, faded(style::kText));
}

}  // namespace engine::ui
