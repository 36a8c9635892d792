#pragma once
/// Who a bot is in a room: the name, level and car it publishes, and how it drives. Everything is
/// drawn from one seed, so a fleet started with the same seed fields the same bots. A bot's name
/// has the form a new player is given ("Player" and five digits) and its level is its driving
/// level, so only its "Bot" property tells it from a person.
#include <cstdint>
#include <string>

#include "data/CarSave.h"
#include "platform/net/protocol/Value.h"
#include "race/bots/BotDriver.h"

namespace baton {

class CarConfigSO;

struct BotProfile {
    std::string name;
    int level = 1;
    BotSkill skill;
    CarSave car;

    /// The bot of `seed`, in one of the catalogue's cars (none when the catalogue is empty).
    static BotProfile FromSeed(uint32_t seed, const CarConfigSO& cars);

    /// The player properties a bot publishes on entering a room, in the order a person's client
    /// publishes them ("SelCarSave", "Ready" = false, "Name", "Level"), then its mark "Bot".
    std::vector<engine::net::PropertyTable> PlayerProperties() const;
};

}  // namespace baton
