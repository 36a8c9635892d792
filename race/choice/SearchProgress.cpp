/*
 * Drives the optional bar and status label for both waits.
 */
#include "race/choice/SearchProgress.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace baton {

void SearchProgress::Sweep(float deltaSeconds, const std::string& text) {
    // The remainder wraps the bar to its start: 0.9 plus 0.3 s / 1.2 s gives 1.15, shown as 0.15.
    sweep = std::fmod(sweep + deltaSeconds / kSweepSeconds, 1.0f);
    Show(sweep, text);
}

void SearchProgress::Show(float fraction, const std::string& text) {
    if (bar) bar->SetFillAmount(std::clamp(fraction, 0.0f, 1.0f));
    if (status) status->SetText(text);
}

}  // namespace baton
