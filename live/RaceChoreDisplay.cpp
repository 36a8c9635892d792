/*
 * Collects one chore's progress during a race and reports only the gain. Init or Deactivate sets
 * the state, UpdateOnPerform adds to it, and Save hands over an unfinished rest. Both routes end
 * in Store, which clears isActive so that the second finds nothing to do.
 */
#include "live/RaceChoreDisplay.h"

#include "data/DailyChoresSave.h"
#include "live/DailyChoresPopup.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace baton {

void RaceChoreDisplay::Init(const DailyChoresSave& chore) {
    SetPanelVisible(false);
    tarVal = chore.targetValue;
    curVal = chore.value;
    startVal = chore.value;
    isActive = true;
}

void RaceChoreDisplay::Deactivate() {
    SetPanelVisible(false);
    isActive = false;
}

void RaceChoreDisplay::UpdateOnPerform(DailyChoresTypes kind, int v) {
    if (!isActive || kind != type) return;
    SetPanelVisible(true);
    curVal += v;
    if (valTxt) valTxt->SetText(engine::format::Fraction(curVal, tarVal));
    if (curVal < tarVal) return;
    // The gain is not cut at the target: from 3 of 10, reports of 4 and 5 reach 12 and store 9.
    Store();
    SetPanelVisible(false);
}

void RaceChoreDisplay::Save() {
    if (isActive) Store();
}

void RaceChoreDisplay::Store() {
    isActive = false;
    DailyChoresPopup::ChorePerformed(type, curVal - startVal);
}

void RaceChoreDisplay::SetPanelVisible(bool visible) const {
    if (panel) panel->SetActive(visible);
}

}  // namespace baton
