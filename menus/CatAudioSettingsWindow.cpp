/*
 * Ties one slider to the stored music volume. Each movement goes through the profile, and the
 * label is then written from the profile rather than from the slider, so it shows what was stored.
 */
#include "menus/CatAudioSettingsWindow.h"

#include "data/PlayerSave.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace baton {

void CatAudioSettingsWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    const auto profile = PlayerSave::Instance();
    if (!profile) {
        engine::log::Error("Audio settings opened before the player profile was loaded");
        return;
    }
    // Set silently and before subscribing, so that opening the window does not trigger a save.
    if (musVolSlider) musVolSlider->SetValueWithoutNotify(profile->MusicVol());
    WriteLabel();
    if (musVolSlider) sliderChange = musVolSlider->OnValueChanged.Subscribe([this](float v) { OnVolumeChanged(v); });
}

void CatAudioSettingsWindow::OnVolumeChanged(float vol) {
    const auto profile = PlayerSave::Instance();
    if (!profile) return;
    profile->SetMusicVol(vol);
    profile->SavePlayer();
    WriteLabel();
}

void CatAudioSettingsWindow::WriteLabel() {
    const auto profile = PlayerSave::Instance();
    // A stored 0.5 becomes 50 and is shown without decimals.
    if (musVolTex && profile) musVolTex->SetText(engine::format::Fixed0(profile->MusicVol() * 100.0));
}

}  // namespace baton
