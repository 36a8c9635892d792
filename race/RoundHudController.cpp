/*
 * Writes a notice on its label and fades it by changing only the label's alpha. The public Show
 * methods format the text and hand it to Show, which starts one Fade routine per call; HideAll
 * ends those routines.
 */
#include "race/RoundHudController.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Time.h"
#include "platform/ui/Label.h"

namespace baton {

void RoundHudController::ShowRound(int cur, int total) { Show(roundTxt, fmt::format("Round {}/{}", cur, total)); }

void RoundHudController::ShowTry(int cur, int total) { Show(tryTxt, fmt::format("Attempt {}/{}", cur, total)); }

void RoundHudController::ShowResult(int cur, int total) { Show(resultTxt, fmt::format("{}/{}", cur, total)); }

void RoundHudController::ShowResult(int cur) { Show(resultTxt, std::to_string(cur)); }

void RoundHudController::UpdateColor(engine::ui::Label* label, float t) {
    if (!label) return;
    engine::ui::Color color = label->GetColor();
    color.a = t;
    label->SetColor(color);
}

void RoundHudController::HideAll() {
    // Stopped first, or a running fade would set its label's alpha again on a later frame.
    StopAllRoutines();
    for (engine::ui::Label* label : {roundTxt, tryTxt, resultTxt}) UpdateColor(label, 0.0f);
}

void RoundHudController::Show(engine::ui::Label* label, std::string text) {
    if (!label) return;
    label->SetText(std::move(text));
    StartRoutine(Fade(label));
}

engine::Routine RoundHudController::Fade(engine::ui::Label* label) {
    UpdateColor(label, 1.0f);
    float t = 0.0f;
    co_await engine::WaitSeconds(showTime);
    while (true) {
        t += engine::Time::DeltaTime();
        // Alpha is 1 - t: after 0.25 s of fading it is 0.75. A long frame can push t past 1, hence
        // the lower bound of 0.
        UpdateColor(label, std::max(0.0f, 1.0f - t));
        if (t >= 1.0f) co_return;
        co_await engine::NextFrame();
    }
}

}  // namespace baton
