// The race end: the finish window pays the reward of the local player's place once, the
// results window shows the ranking and leaves the race, played through their buttons.
#include <gtest/gtest.h>

#include "data/MapConfig.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiSystem.h"
#include "race/windows/RaceFinishWindow.h"
#include "race/windows/RaceResultsWindow.h"
#include "race/windows/RaceReward.h"
#include "race/windows/ResultScreenMemberEntry.h"
#include "tests/race/session/RaceSessionFixture.h"

namespace baton::test {
namespace {

using Phase = StandardNetGame::Phase;

// Works through a table of places and boosts, and each failure message names the place and boosts,
// so a failed row can be told from the others.
TEST(RaceRewardTest, PlaceDividesTheRewardAndBoostsMultiplyOnlyTheMoney) {
    MapConfig map;  // 50 XP and 500 money
    struct Case {
        int place;
        bool x2, x5;
        int xp, money;
    };
    // Division drops the fraction and comes before the boost: third place gets 500 / 3 = 166,
    // doubled to 332, where doubling first would give 333. Both boosts together multiply by ten,
    // and place 0 earns nothing even with them.
    const Case cases[] = {{1, false, false, 50, 500}, {2, false, false, 25, 250}, {3, false, false, 16, 166},
                          {3, true, false, 16, 332},  {1, true, true, 50, 5000},  {1, false, true, 50, 2500},
                          {0, true, true, 0, 0}};
    for (const Case& c : cases) {
        RaceReward r = RaceReward::For(map, c.place, c.x2, c.x5);
        EXPECT_EQ(r.xp, c.xp) << "place " << c.place;
        EXPECT_EQ(r.money, c.money) << "place " << c.place << " x2 " << c.x2 << " x5 " << c.x5;
    }
    EXPECT_EQ(RewardText(0), "") << "zero shows nothing";
    EXPECT_EQ(RewardText(1234567), "1234567") << "no digit grouping";
}

// Plays whole races for the window tests: StartWith brings the session to the racing phase with
// the rivals' records in place, then FinishRace completes the local player's legs, after which the
// tests click through the windows and read their labels.
class RaceWindowsTest : public RaceSessionTest {
protected:
    RaceWindowsTest() { engine::ui::UiSystem::Instance().SetScreenSize({1280.0f, 720.0f}); }

    /// The local player on `mapId` with the other players' records as their clients sent them.
    void StartWith(const std::string& mapId, const std::vector<std::pair<std::string, std::string>>& others) {
        // Ann is actor 1 and the others are numbered from 2 in list order, so the second rival is
        // actor 3.
        network.AddPlayer(1, "u1", "Pebble", "Ann", 2);
        int actor = 2;
        for (const auto& [id, json] : others) network.AddPlayer(actor++, id, "Mule");
        network.SetAddCars({"Sparrow", "Mule", "Goliath", "Drifter"});
        AddSession(mapId);
        // A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(RunUntilPhase(Phase::Racing));
        for (const auto& [id, json] : others) session->ReceiveGameData(id, json);
    }

    // Reports each leg straight to the session after 20 simulated seconds instead of driving to
    // the line, so five legs take Ann about 100 seconds. The spawn and the car are dereferenced,
    // so StartWith has to come first.
    void FinishRace(int legs) {
        for (int i = 0; i < legs; ++i) {
            world.RunFor(20.0);
            session->OnLapFinish("u1", FinishMode::Finish, *finishSpawn, *LocalCar());
            world.RunFrames(1);
        }
    }

    // Asks the window for its rows on each call, because reopening it makes new ones and row
    // pointers kept from before would be out of date.
    std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        for (ResultScreenMemberEntry* row : raceWindows.results->Rows()) names.push_back(row->nameTxt->Text());
        return names;
    }

    engine::ui::UiDriver ui;
};

TEST_F(RaceWindowsTest, FinishPaysThePlaceOnceAndTheResultsRankEveryRecord) {
    // Bo's five legs add up to 50 seconds against Ann's 100 or so. Cy's two add up to only 40, yet
    // he ranks last because he has not completed the race.
    StartWith("Harbor", {{"u2", R"({"name":"Bo","isFinished":true,"lapsTime":[10,10,10,10,10],"level":5})"},
                         {"u3", R"({"name":"Cy","lapsTime":[20,20],"level":1})"}});
    network.RemovePlayer(3);  // Cy leaves mid-race: his record stays
    PlayerSave::Instance()->ActivateX2Boost();
    FinishRace(5);
    ASSERT_TRUE(ui.IsVisible("Race/RaceFinish/Panel/Next"));
    EXPECT_EQ(raceWindows.finish->Paid().place, 2) << "Bo finished first";
    EXPECT_EQ(ui.Text("Race/RaceFinish/Panel/Xp"), "25");
    EXPECT_EQ(ui.Text("Race/RaceFinish/Panel/Money"), "500") << "250, doubled";
    // Loading again before taking the instance makes the checks below read the stored save, not
    // the values the payout left in memory.
    PlayerSave::LoadPlayer();
    auto stored = PlayerSave::Instance();
    EXPECT_EQ(stored->SoftMoney(), 500) << "saved at once";
    EXPECT_EQ(stored->TotalXp(), 25);
    EXPECT_TRUE(stored->IsMapUnlocked("Canyon"));

    ASSERT_TRUE(ui.Click("Race/RaceFinish/Panel/Next"));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Bo", "Ann", "Cy"}));
    EXPECT_EQ(raceWindows.results->Rows()[2]->placeTxt->Text(), "3");
    EXPECT_EQ(ui.Text("Race/RaceResults/Panel/Map"), "Harbor Loop");
    EXPECT_EQ(ui.Text("Race/RaceResults/Panel/Place"), "2");
    EXPECT_EQ(ui.Text("Race/RaceResults/Panel/Money"), "500") << "shown again";
    EXPECT_EQ(ui.Text("Race/RaceResults/Panel/TotalMoney"), "500") << "not paid again";
    EXPECT_EQ(ui.Text("Race/RaceResults/Panel/TotalXp"), "25");

    // A second payout on opening would raise the balance from 500 to 1000.
    raceWindows.finish->Open();
    EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), 500) << "the finish window pays once";
    raceWindows.results->Open();
    // Rows added to the old ones would make six here.
    EXPECT_EQ(RowNames().size(), 3u) << "the rows are made afresh";

    InFrame([&] { ASSERT_TRUE(ui.Click("Race/RaceResults/Panel/Exit")); });
    EXPECT_EQ(session->CurrentPhase(), Phase::Leaving);
    EXPECT_FALSE(network.InRoom());
}

// Ranked with his last leg: the finisher beats one who finished earlier but slower.
TEST_F(RaceWindowsTest, AFasterFinisherThanAnEarlierOneIsPaidForFirstPlace) {
    StartWith("Harbor", {{"u2", R"({"name":"Bo","isFinished":true,"lapsTime":[60,60,60,60,60]})"}});
    FinishRace(5);
    // Bo's five legs of 60 seconds make 300, so this confirms that Ann really is the faster one
    // before her place is checked.
    ASSERT_LT(session->CalcTotalTime(Record("u1")->lapsTime), 300.0f);
    EXPECT_EQ(raceWindows.finish->Paid().place, 1);
    EXPECT_EQ(PlayerSave::Instance()->SoftMoney(), 500);
    ASSERT_TRUE(ui.Click("Race/RaceFinish/Panel/Next"));
    EXPECT_EQ(ui.Text("Race/RaceResults/Panel/Place"), "1") << "the results agree with what was paid";
}

TEST_F(RaceWindowsTest, FirstWhenEveryoneElseHasFewerLegsAndNothingShownForNoMoney) {
    // This is a copy, so the changed reward counts only once it is set back, which is done before
    // StartWith creates the session.
    MapConfig free = *catalogues.mapConfigsSo.mapConfigs.TryGetValue("Harbor");
    free.moneyReward = 0;
    catalogues.mapConfigsSo.mapConfigs.Set("Harbor", free);
    // Bo's raw times add up to just 3 seconds, so ranking by their plain sum would put him ahead
    // of Ann.
    StartWith("Harbor", {{"u2", R"({"name":"Bo","lapsTime":[1,1,1]})"}});
    FinishRace(5);
    EXPECT_EQ(raceWindows.finish->Paid().place, 1) << "Bo carries two penalties, Ann one";
    EXPECT_EQ(ui.Text("Race/RaceFinish/Panel/Money"), "");
    EXPECT_EQ(ui.Text("Race/RaceFinish/Panel/Xp"), "50");
}

}  // namespace
}  // namespace baton::test
