/*
 * Keeps one hue, saturation and value triple in step with three sliders, a marker and a callback.
 * Slider movements and SetColor report the colour, while SetSlidersSilent only shows it.
 */
#include "menus/ColorChangeModule.h"

#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace baton {

void ColorChangeModule::Init(std::function<void(const glm::vec3&)> action) {
    setColorAction = std::move(action);
    engine::ui::Slider* sliders[3] = {hSlider, sSlider, vSlider};
    for (int i = 0; i < 3; ++i) {
        // The captured index picks the component of hsv that this slider writes.
        if (sliders[i]) slides_.push_back(sliders[i]->OnValueChanged.Subscribe([this, i](float v) { OnSlider(i, v); }));
    }
}

void ColorChangeModule::OnSlider(int component, float value) {
    hsv[component] = value;
    if (setColorAction) setColorAction(hsv);
    UpdateDot();
}

void ColorChangeModule::SetSlidersSilent(const glm::vec3& value) {
    hsv = value;
    engine::ui::Slider* sliders[3] = {hSlider, sSlider, vSlider};
    for (int i = 0; i < 3; ++i) {
        // A notifying call would run the callback once per slider.
        if (sliders[i]) sliders[i]->SetValueWithoutNotify(value[i]);
    }
    UpdateDot();
}

void ColorChangeModule::SetColor(const glm::vec3& value) {
    SetSlidersSilent(value);
    if (setColorAction) setColorAction(hsv);
}

void ColorChangeModule::UpdateDot() {
    if (!spectrumImage || !posDot) return;
    const glm::vec2 size = spectrumImage->Size();
    const glm::vec2 dot = posDot->Size();
    // Half the dot is subtracted to centre it: hsv (0.5, 0.25) on a 200 x 100 picture with a 10 x
    // 10 dot gives the corner (95, 20).
    posDot->SetRect(glm::vec2(hsv.x * size.x, hsv.y * size.y) - dot * 0.5f, dot);
}

}  // namespace baton
