#include "platform/ui/Toggle.h"

#include "platform/ui/DrawContext.h"
#include "platform/ui/UiStyle.h"

namespace engine::ui {

Toggle::Toggle() { SetRaycastTarget(true); }

void Toggle::SetIsOn(bool value) {
    if (value == isOn) {
        return;
    }
    isOn = value;
    OnValueChanged.Invoke(isOn);
}

void Toggle::HandleClick(const PointerEvent&) { SetIsOn(!isOn); }

void Toggle::Draw(DrawContext& ctx) const {
    // A pill-shaped switch as tall as the widget, twice as wide; the caption child sits right of it.
    const Rect& r = ScreenRect();
    const float h = r.Height();
    const Rect pill{r.min, {r.min.x + h * 1.8f, r.max.y}};
    const float alpha = interactable ? 1.0f : style::kDisabledAlpha;
    Color back = isOn ? style::kAccent : style::kTrack;
    back.a *= alpha;
    ctx.FillRect(pill, back, h * 0.5f / ctx.Scale());
    const float knobX = isOn ? pill.max.x - h * 0.5f : pill.min.x + h * 0.5f;
    Color knob = style::kText;
    knob.a *= alpha;
    ctx.FillCircle({knobX, pill.Center().y}, h * 0.4f, knob);
}

}  // namespace engine::ui
