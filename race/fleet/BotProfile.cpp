/*
 * Draws a bot's identity from a seed and turns it into the property tables that BotClient
 * publishes one by one.
 */
#include "race/fleet/BotProfile.h"

#include <random>

#include "data/C.h"
#include "data/CarConfigSO.h"
#include "platform/json/JsonRecord.h"
#include "platform/net/protocol/BotKeys.h"

namespace baton {

BotProfile BotProfile::FromSeed(uint32_t seed, const CarConfigSO& cars) {
    BotProfile bot;
    std::mt19937 random(seed);
    // Name and car share one generator, so the order of these draws decides both; level and skill
    // come from the seed directly.
    bot.name = "Player" + std::to_string(std::uniform_int_distribution<int>(10000, 99999)(random));
    bot.level = BotSkill::LevelOfSeed(seed);
    bot.skill = BotSkill::FromLevel(bot.level, seed);
    // With an empty list, size() - 1 would wrap round to a huge index.
    if (!cars.carConfigs.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, cars.carConfigs.size() - 1);
        bot.car.id = cars.carConfigs[pick(random)].id;
    }
    return bot;
}

std::vector<engine::net::PropertyTable> BotProfile::PlayerProperties() const {
    return {{{std::string(C::SelCarSave), engine::json::Write(car)}},
            {{std::string(C::Ready), false}},
            {{std::string(C::Name), name}},
            {{std::string(C::Level), level}},
            {{engine::net::kBotKey, true}}};
}

}  // namespace baton
