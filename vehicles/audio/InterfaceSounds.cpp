/*
 * Plays a click for each Button::OnAnyClick event; the subscription lasts from OnEnable until
 * OnDisable resets it.
 */
#include "vehicles/audio/InterfaceSounds.h"

#include "platform/audio/SoundEffects.h"
#include "platform/ui/Button.h"

namespace baton {

void InterfaceSounds::OnEnable() {
    clicks = engine::ui::Button::OnAnyClick.Subscribe(
        [this] { engine::SoundEffects::Play(engine::SoundEffect::Click, clickVolume); });
}

void InterfaceSounds::OnDisable() { clicks.Reset(); }

}  // namespace baton
