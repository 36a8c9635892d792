#pragma once
/// CatAudioSettingsWindow: the audio tab: the music volume slider and its percentage label.
/// Moving the slider writes the profile's music volume (whose event the music player turns into
/// the mixer level) and saves the profile at once. The slider and label are filled once, at Init.
#include "menus/framework/Window.h"
#include "platform/core/Subscription.h"

namespace engine::ui {
class Label;
class Slider;
}  // namespace engine::ui

namespace baton {

class CatAudioSettingsWindow : public Window {
public:
    /// Music volume slider; its range is designer-set, 0 to 1 expected.
    engine::ui::Slider* musVolSlider = nullptr;
    /// The volume as a whole-number percentage ("100", "50", "0").
    engine::ui::Label* musVolTex = nullptr;

    /// The base Init; shows the stored volume on the slider (silently) and the label, then
    /// listens to the slider.
    void Init(WindowManager& wm, const WindowParams& paramsList) override;

private:
    void OnVolumeChanged(float vol);
    void WriteLabel();

    engine::Subscription sliderChange;
};

}  // namespace baton
