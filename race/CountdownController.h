#pragma once
/// CountdownController: the start countdown of an online race. It shows startDelay, ..., 1 and
/// "GO" for one second each, hides its label, waits startDelay seconds more and then reports
/// that the race may begin (7 s in all with the default of 3). A scene runs one countdown: the
/// label is never shown again by this component.
///
/// The label belongs to the scene and must not sit on this component's object (hiding the
/// label's object would stop the countdown routine). Seconds are scaled game time.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine::ui {
class Label;
}

namespace baton {

class CountdownController : public engine::Component {
public:
    /// The first number shown, and the pause after "GO", in seconds.
    int startDelay = 3;
    /// The countdown label.
    engine::ui::Label* countdownTxt = nullptr;

    /// Starts the countdown; `callback` (may be empty) runs at its end.
    void StartCountdown(std::function<void()> callback);

private:
    engine::Routine Countdown(std::function<void()> callback);
    void Show(const std::string& text);
};

}  // namespace baton
