/*
 * Turns a finishing place into XP and money. Now collects the inputs from session and profile and
 * leaves the arithmetic to For, which depends on its arguments alone.
 */
#include "race/windows/RaceReward.h"

#include "data/MapConfig.h"
#include "data/PlayerSave.h"
#include "platform/core/Format.h"
#include "race/session/StandardNetGame.h"

namespace baton {

RaceReward RaceReward::For(const MapConfig& map, int place, bool x2Boost, bool x5Boost) {
    RaceReward reward;
    // Also guards the divisions below against a place of 0.
    if (place < 1) return reward;
    reward.place = place;
    reward.xp = map.xpReward / place;
    reward.money = map.moneyReward / place;
    // Boosts come after the division: 1000 money at place 3 gives 333, and with both boosts 3330,
    // not 3333.
    if (x2Boost) reward.money *= 2;
    if (x5Boost) reward.money *= 5;
    return reward;
}

RaceReward RaceReward::Now(const StandardNetGame& race, const PlayerSave& player) {
    const MapConfig* map = race.CurrentMapConfig();
    if (!map) return {};
    const int place = race.Records().PlaceOf(race.LocalUserId());
    return For(*map, place, player.X2BoostIsActive(), player.X5BoostIsActive());
}

std::string RewardText(int amount) { return engine::format::DotGrouped(amount); }

}  // namespace baton
