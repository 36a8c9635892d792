/*
 * Collects the scene's finish triggers at start, then lets a button report a lap to the current
 * race through the first trigger whose mode fits the lap count.
 */
#include "dev/FinishTest.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "vehicles/track/FinishTrigger.h"

namespace baton {

void FinishTest::Start() {
    triggers.clear();
    if (engine::Scene* scene = GetScene())
        for (FinishTrigger* t : scene->FindObjectsOfType<FinishTrigger>()) triggers.emplace_back(t);
    if (engine::ui::Button* button = finishButton.Get()) click_ = button->OnClick.Subscribe([this] { DoFinish(); });
}

void FinishTest::DoFinish() {
    IRaceLaps* race = IRaceLaps::current;
    if (!race) {
        engine::log::Error("FinishTest: no race session");
        return;
    }
    FinishMode mode = race->LocalLapCount() % 2 == 0 ? FinishMode::Finish : FinishMode::Start;
    for (const auto& handle : triggers) {
        FinishTrigger* t = handle.Get();
        // A handle that yields null is skipped; when no trigger has the wanted mode, the press
        // ends without a report or a log entry.
        if (t && t->mode == mode) {
            race->OnLapFinish(mode, t->SpawnNode());
            return;
        }
    }
}

}  // namespace baton
