#pragma once
/// ColorChangeModule: the paint picker of the upgrade screen, a plain record embedded in the
/// window. Three sliders (0..1) set hue, saturation and value; every movement hands the whole
/// colour to the window's callback and moves a marker over the hue-and-saturation picture (hue
/// left to right, saturation top to bottom from its top-left corner).
///
/// The widgets belong to the scene; the module listens to the sliders for its own lifetime, so
/// it stays where it was initialised (it cannot be copied or moved).
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Subscription.h"

namespace engine::ui {
class Image;
class Slider;
class Widget;
}  // namespace engine::ui

namespace baton {

class ColorChangeModule {
public:
    ColorChangeModule() = default;
    ColorChangeModule(const ColorChangeModule&) = delete;
    ColorChangeModule& operator=(const ColorChangeModule&) = delete;

    /// The hue-and-saturation picture; optional.
    engine::ui::Image* spectrumImage = nullptr;
    /// The marker on the picture, a child of it; optional.
    engine::ui::Widget* posDot = nullptr;
    engine::ui::Slider* hSlider = nullptr;
    engine::ui::Slider* sSlider = nullptr;
    engine::ui::Slider* vSlider = nullptr;
    /// Hue, saturation, value, each 0..1.
    glm::vec3 hsv{0.0f};
    std::function<void(const glm::vec3&)> setColorAction;

    /// Stores the callback and listens to the three sliders.
    void Init(std::function<void(const glm::vec3&)> action);
    /// Shows `value` on the sliders and the marker without calling the callback.
    void SetSlidersSilent(const glm::vec3& value);
    /// Sets the colour as if the player had moved the sliders there (the callback is called).
    void SetColor(const glm::vec3& value);
    /// Places the marker at (hue x width, saturation x height) of the picture.
    void UpdateDot();

private:
    void OnSlider(int component, float value);

    std::vector<engine::Subscription> slides_;
};

}  // namespace baton
