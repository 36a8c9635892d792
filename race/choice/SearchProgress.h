#pragma once
/// SearchProgress: the progress shown while matchmaking runs: a bar and a line of status text.
/// While a room is being looked for the bar sweeps (nobody knows how long it takes); while the
/// room is held open before the race it fills with the time that has passed.
///
/// A plain record embedded in the online track-choice window; the widgets belong to the scene
/// and are optional.
#include <string>

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace baton {

class SearchProgress {
public:
    /// Seconds one sweep of the bar takes while the length of the wait is unknown.
    static constexpr float kSweepSeconds = 1.2f;

    /// Filled from 0 to 1 (a horizontal fill).
    engine::ui::Image* bar = nullptr;
    engine::ui::Label* status = nullptr;

    /// Advances the sweep by `deltaSeconds` and shows `text`.
    void Sweep(float deltaSeconds, const std::string& text);
    /// Shows `fraction` (clamped to 0..1) of the bar and `text`.
    void Show(float fraction, const std::string& text);

private:
    float sweep = 0.0f;
};

}  // namespace baton
