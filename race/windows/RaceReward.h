#pragma once
/// What a race pays the local player: the map's XP and money divided by his place (whole-number
/// division), the money doubled while the x2 boost runs and multiplied by 5 while the x5 boost
/// runs (both: times 10). The XP is never boosted. A player without a place gets nothing.
#include <string>

namespace baton {

class PlayerSave;
class StandardNetGame;
struct MapConfig;

struct RaceReward {
    /// 1 = first; 0 when the local player has no record.
    int place = 0;
    int xp = 0;
    int money = 0;

    static RaceReward For(const MapConfig& map, int place, bool x2Boost, bool x5Boost);
    /// The local player's reward as the race's records stand now, with the profile's boosts.
    static RaceReward Now(const StandardNetGame& race, const PlayerSave& player);
};

/// A reward label: "###.###.###.###.###" (plain digits, nothing for 0).
std::string RewardText(int amount);

}  // namespace baton
