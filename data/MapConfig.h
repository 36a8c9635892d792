#pragma once
/// One map's race settings. A map id (its key in MapConfigsSO) is also its scene's name.
#include <string>

namespace baton {

/// Where the player's next vehicle is placed at each counted line crossing, and whether
/// airplane legs are inserted.
enum class CarSwitchMode : int { Teleport = 0, Airplane = 1, ToWays = 2 };

struct MapConfig {
    int lapsCount = 3;
    int xpReward = 50;      ///< experience points for a finished race
    int moneyReward = 500;  ///< soft money for a finished race
    CarSwitchMode carSwitchMode = CarSwitchMode::Teleport;
    /// Display name; empty when none.
    std::string mapname;
    /// Id recorded as unlocked when a race on this map is finished; empty when none.
    std::string unlockTargetId;

    /// Legs of a race on this map, each ended by a counted line crossing: 2 x laps - 1.
    int TotalLapsCount() const { return 2 * lapsCount - 1; }

    template <class V>
    void Fields(V& v) {
        v("lapsCount", lapsCount);
        v("xpReward", xpReward);
        v("moneyReward", moneyReward);
        v("carSwitchMode", carSwitchMode);
        v("mapname", mapname);
        v("unlockTargetId", unlockTargetId);
    }
};

}  // namespace baton
