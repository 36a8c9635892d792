/*
 * Runs the race countdown as a routine that updates the label, plays the sounds and finally calls
 * back. A missing label or an empty callback is skipped without changing the timing.
 */
#include "race/CountdownController.h"

#include <string>

#include "platform/audio/SoundEffects.h"
#include "platform/ui/Label.h"

namespace baton {

void CountdownController::StartCountdown(std::function<void()> callback) {
    StartRoutine(Countdown(std::move(callback)));
}

// Taken by value so the routine's frame owns the callback across its waits.
engine::Routine CountdownController::Countdown(std::function<void()> callback) {
    // A startDelay of 0 or less goes straight to "GO".
    for (int i = startDelay; i > 0; --i) {
        Show(std::to_string(i));
        engine::SoundEffects::Play(engine::SoundEffect::CountdownBeep);
        co_await engine::WaitSeconds(1.0);
    }
    Show("GO");
    engine::SoundEffects::Play(engine::SoundEffect::CountdownGo);
    co_await engine::WaitSeconds(1.0);
    if (countdownTxt) countdownTxt->SetActive(false);
    co_await engine::WaitSeconds(static_cast<double>(startDelay));
    if (callback) callback();
}

void CountdownController::Show(const std::string& text) {
    if (countdownTxt) countdownTxt->SetText(text);
}

}  // namespace baton
