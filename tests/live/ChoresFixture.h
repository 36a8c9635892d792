/*
 * Supplies tests with a catalogue of five chores, the chores window built over it and lookups into
 * the day's set. A test loads a profile before it calls Build, because Today reads the chores from
 * the loaded PlayerSave. Changes to the catalogue have to be made before the draw they should
 * affect.
 */
#pragma once
// A chores catalogue and the chores window built into a headless menu world.
#include <string>

#include "data/DailyChoresSO.h"
#include "dev/DailyChoresDemo.h"
#include "live/DailyChoresPopup.h"
#include "menus/framework/WindowManager.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {

// The prizes are positional: XP, money, mints, DP, with money kept in bpPrize. The arguments (5,
// 50, 1000, 0, 5) mean target 5, 50 XP, 1000 money, no mints and 5 DP.
inline DailyChore Chore(DailyChoresTypes type, std::string description, int target, int xp = 0, int money = 0,
                        int mints = 0, int dp = 0) {
    DailyChore chore;
    chore.choreType = type;
    chore.description = std::move(description);
    chore.targetValue = target;
    chore.xpPrize = xp;
    chore.bpPrize = money;
    chore.mintsPrize = mints;
    chore.dpPrize = dp;
    return chore;
}

class ChoresFixture : public MenuTest {
protected:
    ChoresFixture() {
        catalogue.chores = {
            Chore(DailyChoresTypes::Login, "Start the game", 1, 10),
            Chore(DailyChoresTypes::CollectFlags, "Collect [count] flags", 5, 50, 1000, 0, 5),
            Chore(DailyChoresTypes::Drift, "Drift [count] points", 100, 0, 500),
            Chore(DailyChoresTypes::TotalAirborne, "Fly [count] m", 50, 0, 0, 20),
            Chore(DailyChoresTypes::SwapWheels, "Swap wheels", 0, 5),
        };
    }

    WindowManager& Build() { return BuildDailyChoresDemo(canvas, catalogue); }
    std::vector<DailyChoresSave>& Today() { return PlayerSave::Instance()->dailyChoresContainer.chores; }
    /// Row path of the first chore of `type` in today's set.
    std::string Row(DailyChoresTypes type) {
        // A row carries the index of its chore in today's set, so Drift at index 2 gives the path
        // ending in Rows/Chore2.
        for (std::size_t k = 0; k < Today().size(); ++k) {
            if (Today()[k].choreType == type) return "Root/ChoresDemo/DailyChores/Panel/Rows/Chore" + std::to_string(k);
        }
        return "(no chore of that kind today)";
    }

    DailyChoresSO catalogue;
};

}  // namespace baton::test
