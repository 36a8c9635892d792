// Bots as room members against a real baton-server: a headless person's client alone in a room
// for four asks for bots once its fill wait has passed, a baton-bots fleet fills the room, and
// the person and the bots race every leg, finish and rank the same way; the person is paid for
// his place.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <thread>

#include "data/ContentCatalogues.h"
#include "tests/app/race/GameProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/net/ServerProcess.h"

namespace baton::test {
namespace {

/// Generous: the machine is shared. What the test checks is what happened, not how fast.
constexpr double kRaceSeconds = 600.0;

std::filesystem::path BotsBinary() { return std::filesystem::path(BATON_TEST_BINARY_DIR) / "app/baton-bots"; }

std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex line(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

TEST(RaceWithBotsTest, APersonAndAFleetOfBotsFillARoomRaceAndFinishAndThePersonIsPaid) {
    engine::test::TempDir temp;
    server::test::ServerProcess server;
    const std::string address = "127.0.0.1:" + std::to_string(server.Port());
    server::test::ChildProcess bots(
        BotsBinary().string(), {"--server", address, "--count", "3", "--fast", "--content",
                                (SourceDir() / "content").string(), "--data-dir", (temp.Path() / "bots").string()});
    ASSERT_EQ(bots.WaitForLog("Bot fleet of 3 bots"), 1) << bots.Log();

    GameProcess person(temp.Path() / "person",
                       {"--headless", "--drive", "--scene", "Harbor", "--room-players", "4", "--server", address});
    ASSERT_EQ(person.Wait(kRaceSeconds), 0) << person.Log().substr(0, 20000);
    const std::string log = person.Log();
    EXPECT_NE(log.find("asking for bots"), std::string::npos);

    const std::vector<std::string> order = Matches(log, "Finishing order: (\\S*)");
    ASSERT_FALSE(order.empty()) << log.substr(0, 20000);
    std::set<std::string> ranked;
    std::stringstream ids(order.back());
    for (std::string id; std::getline(ids, id, ',');) ranked.insert(id);
    EXPECT_EQ(ranked.size(), 4u) << order.back();

    // Every bot's record reached the person finished, with all five of Harbor's legs.
    const std::string self = person.LastLogMatch("connected to the room service as (\\S+)");
    int finishedBots = 0;
    for (const std::string& id : ranked) {
        if (id == self) continue;
        const std::string last = person.LastLogMatch("ReceiveGameData " + id + ": (\\{[^\\r\\n]*\\})");
        EXPECT_NE(last.find("\"isFinished\":true"), std::string::npos) << id << ": " << last;
        finishedBots += last.find("\"isFinished\":true") != std::string::npos;
    }
    EXPECT_EQ(finishedBots, 3);

    ContentCatalogues content;
    ASSERT_EQ(content.Load(SourceDir() / "content"), 0);
    const MapConfig& harbor = *content.mapConfigsSo.mapConfigs.TryGetValue("Harbor");
    const int place = std::stoi("0" + person.LastLogMatch("Race reward: place (\\d+)"));
    ASSERT_GT(place, 0);
    std::unique_ptr<PlayerSave> profile = person.StoredProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->SoftMoney(), harbor.moneyReward / place) << "place " << place;
    EXPECT_EQ(profile->TotalXp(), harbor.xpReward / place);

    // The bots joined as room members, raced and left once the race was over: by their own
    // ranking, or because the person, whose ranking was final first, has gone (the last of them
    // may still be on its way out when the person's client ends).
    const std::string leave = "Bot (\\S+) leaves room \\S+: (the race is over|no person is left in the room)";
    for (int i = 0; i < 6000 && Matches(bots.Log(), leave).size() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string fleet = bots.Log();
    EXPECT_EQ(Matches(fleet, "Bot (\\S+) \\(level \\d+, \\S+\\) joined room").size(), 3u) << fleet;
    EXPECT_EQ(Matches(fleet, "Bot (\\S+) races on Harbor").size(), 3u);
    EXPECT_EQ(Matches(fleet, leave).size(), 3u) << fleet;
}

}  // namespace
}  // namespace baton::test
