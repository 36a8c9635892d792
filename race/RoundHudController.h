#pragma once
/// RoundHudController: short notices of the stunt modes (round, attempt and result numbers). A
/// notice is fully visible for showTime seconds and then fades out in one second.
///
/// Showing a label again while its earlier fade runs starts a second fade beside the first (both
/// set the same alpha, so the earlier one may fade the new text early); HideAll cuts every notice
/// at once. The labels belong to the scene and must not sit on this component's object.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine::ui {
class Label;
}

namespace baton {

class RoundHudController : public engine::Component {
public:
    engine::ui::Label* roundTxt = nullptr;
    engine::ui::Label* tryTxt = nullptr;
    engine::ui::Label* resultTxt = nullptr;
    /// How long a notice stays fully visible, seconds of game time.
    float showTime = 2.0f;

    /// "Round {cur}/{total}" on the round label, then its fade.
    void ShowRound(int cur, int total);
    /// "Attempt {cur}/{total}" on the attempt label, then its fade.
    void ShowTry(int cur, int total);
    /// "{cur}/{total}" on the result label, then its fade.
    void ShowResult(int cur, int total);
    /// "{cur}" on the result label, then its fade.
    void ShowResult(int cur);
    /// Sets the label's alpha to `t`, keeping its red, green and blue.
    static void UpdateColor(engine::ui::Label* label, float t);
    /// Stops every running fade and makes all three labels transparent.
    void HideAll();

private:
    void Show(engine::ui::Label* label, std::string text);
    engine::Routine Fade(engine::ui::Label* label);
};

}  // namespace baton
