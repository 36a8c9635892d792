// Whole online races between real processes: a baton-server on loopback and headless game
// clients (`baton --headless --drive`) that enter one room, get ready, count down, drive every
// leg along the track, swap vehicles at every counted crossing and finish. Every client must
// end with the same finishing order and a profile paid once by its place. Clients killed with
// SIGKILL in the countdown and in the race must not stall the others.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "data/C.h"
#include "data/ContentCatalogues.h"
#include "platform/json/JsonRecord.h"
#include "race/session/PlayerGameData.h"
#include "tests/app/race/GameProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/net/ServerProcess.h"

namespace baton::test {
namespace {

/// Real seconds a whole scripted race may take on a busy machine.
constexpr double kRaceSeconds = 600.0;

const ContentCatalogues& Catalogues() {
    static ContentCatalogues catalogues;
    static bool loaded = (catalogues.Load(SourceDir() / "content"), true);
    (void)loaded;
    return catalogues;
}

const MapConfig& Map(const std::string& id) { return *Catalogues().mapConfigsSo.mapConfigs.TryGetValue(id); }

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    return parts;
}

/// The last record of every player a client received, by user id.
std::map<std::string, PlayerGameData> LastRecords(const GameProcess& client) {
    std::map<std::string, PlayerGameData> records;
    const std::regex line("ReceiveGameData (\\S+): (\\{[^\\r\\n]*\\})");
    const std::string log = client.Log();
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        PlayerGameData data;
        if (engine::json::TryRead((*it)[2].str(), data)) records[(*it)[1]] = data;
    }
    return records;
}

class RaceProcessTest : public ::testing::Test {
protected:
    /// A client of the room of `mapId` for `players` players; `extra` are further flags. It is
    /// in the room when this returns: clients that look for a room at the same moment would
    /// each find none and open rooms of their own.
    GameProcess& AddClient(const std::string& mapId, int players, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless",     "--drive",
                                      "--scene",        mapId,
                                      "--room-players", std::to_string(players),
                                      "--server",       "127.0.0.1:" + std::to_string(server.Port())};
        args.insert(args.end(), extra.begin(), extra.end());
        clients.push_back(
            std::make_unique<GameProcess>(temp.Path() / ("client" + std::to_string(clients.size())), args));
        EXPECT_TRUE(clients.back()->WaitForLog("OnJoinedRoom", kRaceSeconds)) << clients.back()->Log();
        return *clients.back();
    }

    static std::string UserId(const GameProcess& client) {
        return client.LastLogMatch("connected to the room service as (\\S+)");
    }

    /// Every finisher ends the run by itself with the order it saw; all orders agree.
    std::vector<std::string> FinishedOrder(const std::vector<GameProcess*>& finishers) {
        std::vector<std::string> order;
        for (GameProcess* c : finishers) {
            EXPECT_EQ(c->Wait(kRaceSeconds), 0) << c->Log().substr(0, 20000);
            const std::vector<std::string> seen = Split(c->LastLogMatch("Finishing order: (\\S*)"));
            if (order.empty()) order = seen;
            EXPECT_EQ(seen, order) << "every client ranks the same way";
        }
        return order;
    }

    /// The finisher's stored profile holds exactly the reward of the place he had when he
    /// finished, with the next map unlocked. Clients run as fast as their machine lets them, so
    /// one who finishes first in real time may still be overtaken by a later, faster finisher;
    /// the last one to finish sees the final order.
    void ExpectPaidOnce(const GameProcess& client, const MapConfig& map) {
        const int place = std::stoi("0" + client.LastLogMatch("Race reward: place (\\d+)"));
        ASSERT_GT(place, 0) << client.Log().substr(0, 20000);
        std::unique_ptr<PlayerSave> profile = client.StoredProfile();
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->SoftMoney(), map.moneyReward / place) << "place " << place;
        EXPECT_EQ(profile->TotalXp(), map.xpReward / place) << "place " << place;
        EXPECT_TRUE(profile->IsMapUnlocked(map.unlockTargetId));
    }

    /// The finisher who finished last in real time was paid for his final place.
    void ExpectLastFinisherPaidForHisFinalPlace(const std::vector<GameProcess*>& finishers,
                                                const std::vector<std::string>& order) {
        GameProcess* last = nullptr;
        std::string lastAt;
        for (GameProcess* c : finishers) {
            const std::string at = c->LastLogMatch("\\[(\\d{4}-[^\\]]+)\\][^\\n]*Race reward");
            if (at > lastAt) std::tie(last, lastAt) = std::tie(c, at);
        }
        ASSERT_NE(last, nullptr);
        const auto place = std::find(order.begin(), order.end(), UserId(*last)) - order.begin() + 1;
        EXPECT_EQ(last->LastLogMatch("Race reward: place (\\d+)"), std::to_string(place));
    }

    engine::test::TempDir temp;
    server::test::ServerProcess server;
    std::vector<std::unique_ptr<GameProcess>> clients;
};

class RaceEveryModeTest : public RaceProcessTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RaceEveryModeTest, ThreeClientsDriveEveryLegAndAgreeOnTheOrder) {
    const std::string mapId = GetParam();
    const MapConfig& map = Map(mapId);
    for (int i = 0; i < 3; ++i) AddClient(mapId, 3);
    std::vector<GameProcess*> all;
    for (auto& c : clients) all.push_back(c.get());
    const std::vector<std::string> order = FinishedOrder(all);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), 3u);
    ExpectLastFinisherPaidForHisFinalPlace(all, order);
    for (GameProcess* c : all) {
        ExpectPaidOnce(*c, map);
        // What the others last heard of each player: every leg done, one vehicle per leg.
        for (const auto& [id, record] : LastRecords(*c)) {
            EXPECT_TRUE(record.isFinished) << id;
            EXPECT_EQ(record.lapsTime.size(), static_cast<size_t>(map.TotalLapsCount())) << id;
        }
        EXPECT_EQ(LastRecords(*c).size(), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(SwitchModes, RaceEveryModeTest, ::testing::Values("Harbor", "Canyon", "Airfield"),
                         [](const auto& info) { return info.param; });

TEST_F(RaceProcessTest, ClientsKilledInTheCountdownAndInTheRaceDoNotStallTheOthers) {
    const MapConfig& map = Map("Harbor");
    GameProcess& first = AddClient("Harbor", 4);
    GameProcess& second = AddClient("Harbor", 4);
    GameProcess& inCountdown = AddClient("Harbor", 4, {"--freeze-at", "countdown"});
    GameProcess& inRace = AddClient("Harbor", 4, {"--freeze-at", "lap"});
    ASSERT_TRUE(inCountdown.WaitForLog("Freezing (countdown)", kRaceSeconds)) << inCountdown.Log();
    inCountdown.Kill();
    ASSERT_TRUE(inRace.WaitForLog("Freezing (lap)", kRaceSeconds)) << inRace.Log();
    inRace.Kill();
    const std::vector<std::string> order = FinishedOrder({&first, &second});
    ASSERT_EQ(order.size(), 4u) << "the killed players keep their records";
    EXPECT_EQ(order[2], UserId(inRace)) << "one leg done";
    EXPECT_EQ(order[3], UserId(inCountdown)) << "no leg done";
    ExpectPaidOnce(first, map);
    ExpectPaidOnce(second, map);
    ExpectLastFinisherPaidForHisFinalPlace({&first, &second}, order);
}

TEST_F(RaceProcessTest, AClientCutOffFromTheRoomServiceEndsAsFailedInsteadOfWaiting) {
    // Alone in a room for three, the client waits for the others when the service goes away.
    GameProcess& client = AddClient("Harbor", 3);
    server.Kill(SIGKILL);
    EXPECT_EQ(client.Wait(kRaceSeconds), 1) << client.Log();
    EXPECT_NE(client.Log().find("The connection to the room service was lost before the race was over"),
              std::string::npos)
        << client.Log();
}

}  // namespace
}  // namespace baton::test
