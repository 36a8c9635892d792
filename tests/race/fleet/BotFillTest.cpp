// When a master asks for bots, and how many a fleet sends to a listed room.
#include <gtest/gtest.h>

#include "data/CarConfigSO.h"
#include "data/ContentCatalogues.h"
#include "platform/net/protocol/BotKeys.h"
#include "race/fleet/BotFill.h"
#include "race/fleet/BotProfile.h"

namespace baton {
namespace {

namespace net = engine::net;

// Checks both ends of filling a room with bots: the master decides from the time waited and the
// players present and writes the wanted size under kBotFillKey, and the fleet reads that key from
// a listed room to work out how many to send. The last test covers the profile a seed gives a bot.
TEST(BotFillTest, TheMasterAsksOnceTheFillWaitHasPassedWithSeatsFree) {
    BotFillSettings settings;
    struct Case {
        double waited;
        int players;
        bool asks;
    };
    // Both conditions must hold, and the wait is over at exactly 10.0 s: at 30 s seven players
    // still ask, eight do not.
    for (const Case& c : {Case{9.9, 1, false}, Case{10.0, 1, true}, Case{30.0, 7, true}, Case{30.0, 8, false}})
        EXPECT_EQ(BotFill::ShouldAsk(settings, c.waited, c.players), c.asks) << c.waited << " s, " << c.players;
    settings.fillTo = 3;
    EXPECT_FALSE(BotFill::ShouldAsk(settings, 10.0, 3)) << "a room filled to the setting asks for none";
    EXPECT_EQ(BotFill::Request(settings).at(net::kBotFillKey), net::Value(3));
    settings.fillTo = 20;
    EXPECT_EQ(BotFill::Request(settings).at(net::kBotFillKey), net::Value(8)) << "never beyond a room's size";
}

// A count of zero leaves its key out, which is how a room without a request looks. `persons`
// excludes the bots.
net::RoomInfo Listed(int persons, int bots, int fill, int maxPlayers = 8) {
    net::RoomInfo room{"r", {}, persons, maxPlayers};
    if (bots > 0) room.lobbyProperties[net::kBotsKey] = bots;
    if (fill > 0) room.lobbyProperties[net::kBotFillKey] = fill;
    return room;
}

TEST(BotFillTest, AFleetSendsTheSeatsTheRequestLeavesFreeAndNoMore) {
    struct Case {
        net::RoomInfo room;
        int ownBots;
        int idle;
        int sent;
        const char* why;
    };
    // The figures fit the smaller of request and room size, less the persons, less the larger of
    // listed and own bots, capped by the idle ones. The larger, not the sum, keeps a bot from
    // counting twice: 8 - 2 - 3 = 3 in the fourth case.
    const Case cases[] = {
        {Listed(1, 0, 0), 0, 7, 0, "no request"},
        {Listed(1, 0, 8), 0, 7, 7, "one person asks for a full room"},
        {Listed(1, 0, 8), 0, 3, 3, "no more than the idle bots"},
        {Listed(2, 3, 8), 3, 7, 3, "its own bots already there count"},
        {Listed(1, 0, 8), 4, 7, 3, "bots on their way count before the lobby lists them"},
        {Listed(1, 5, 8), 0, 7, 2, "another fleet's bots count"},
        {Listed(1, 0, 4), 0, 7, 3, "filled to the request, not the room's size"},
        {Listed(1, 0, 8, 4), 0, 7, 3, "never beyond the room's size"},
        {Listed(0, 2, 8), 2, 7, 0, "nobody to race with"},
        {Listed(8, 0, 8), 0, 7, 0, "full of people"},
    };
    for (const Case& c : cases) EXPECT_EQ(BotFill::BotsToSend(c.room, c.ownBots, c.idle), c.sent) << c.why;
}

TEST(BotFillTest, ABotPublishesAPersonsPropertiesInTheirOrderThenItsMark) {
    ContentCatalogues catalogues;
    ASSERT_EQ(catalogues.Load(ContentCatalogues::DefaultContentDir()), 0);
    const BotProfile bot = BotProfile::FromSeed(5, catalogues.carConfigSo);
    EXPECT_EQ(BotProfile::FromSeed(5, catalogues.carConfigSo).name, bot.name) << "a seed makes the same bot";
    EXPECT_NE(BotProfile::FromSeed(6, catalogues.carConfigSo).name, bot.name);
    EXPECT_EQ(bot.name.rfind("Player", 0), 0u);
    EXPECT_EQ(bot.name.size(), 11u);
    EXPECT_TRUE(catalogues.carConfigSo.Find(bot.car.id)) << bot.car.id;
    std::vector<std::string> keys;
    // One pair per table, so the order of the list alone fixes the order of the keys.
    for (const net::PropertyTable& pair : bot.PlayerProperties()) {
        ASSERT_EQ(pair.size(), 1u);
        keys.push_back(pair.begin()->first);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"SelCarSave", "Ready", "Name", "Level", "Bot"}));
}

}  // namespace
}  // namespace baton
