/*
 * Turns a button press into a chore report sent through DailyChoresPopup, reading the shared
 * profile only to pick which kind of chore to report.
 */
#include "dev/ChoresTest.h"

#include "data/PlayerSave.h"
#include "live/DailyChoresPopup.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace baton {

void ChoresTest::Start() {
    if (testButton) click = testButton->OnClick.Subscribe([this] { CompleteSaleChore(); });
}

void ChoresTest::Perform() { DailyChoresPopup::ChorePerformed(type, amount); }

void ChoresTest::CompleteSaleChore() {
    const auto profile = PlayerSave::Instance();
    if (profile && profile->saleChoresContainer) {
        for (const DailyChoresSave& chore : profile->saleChoresContainer->chores) {
            // A chore at its target is passed over: with 5 of 5 and then 2 of 10, the second is
            // reported.
            if (chore.value >= chore.targetValue) continue;
            DailyChoresPopup::ChorePerformed(chore.choreType, kCompleteAmount);
            return;
        }
    }
    engine::log::Info("No open sale chore to complete");
}

}  // namespace baton
