// The daily chores window: the day's set, progress, claiming, rows, and bad catalogues.
#include "live/DailyChoresPopup.h"

#include <set>

#include "live/ChoreButton.h"
#include "live/sale/SalePopupWindow.h"
#include "platform/ui/Image.h"
#include "tests/live/ChoresFixture.h"

namespace baton::test {
namespace {

class DailyChoresPopupTest : public ChoresFixture {
protected:
    /// Today's test set: Login, CollectFlags, Drift, TotalAirborne, in that order.
    DailyChoresPopup& BuildWithTestSet() {
        // Build leaves the window open. It is closed while the set is swapped and then opened
        // again, so a test starts from rows that show the test set and not the random draw.
        Build();
        EXPECT_TRUE(driver.Click("Root/ChoresDemo/DailyChores/Panel/Close"));
        auto* popup = driver.Find("Root/ChoresDemo/DailyChores")->GetGameObject().GetComponent<DailyChoresPopup>();
        popup->GenerateTestChores();
        EXPECT_TRUE(driver.Click("Root/ChoresDemo/DailyChores/Open"));
        return *popup;
    }
};

TEST_F(DailyChoresPopupTest, FirstStartOfTheDayDrawsFourDistinctChoresStartingWithTheFirst) {
    LoadProfile();
    Build();
    ASSERT_EQ(Today().size(), 4u);
    EXPECT_EQ(Today()[0].choreType, DailyChoresTypes::Login);
    // A set keeps one copy of each kind, so four entries from four chores prove that no kind was
    // drawn twice.
    std::set<DailyChoresTypes> kinds;
    for (const auto& chore : Today()) kinds.insert(chore.choreType);
    EXPECT_EQ(kinds.size(), 4u);
    const auto stored = StoredProfile();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->dailyChoresContainer.chores.size(), 4u);
    // The world's clock stands still unless a test advances it, so the stored date can be compared
    // for exact equality.
    EXPECT_EQ(stored->dailyChoresContainer.Date(), world.UtcNow());
    EXPECT_EQ(driver.Text("Root/ChoresDemo/DailyChores/Panel/Rows/Chore0/Name"), "Login");
}

TEST_F(DailyChoresPopupTest, SeveralChoresOfAKindStillGiveADayOfFourKinds) {
    // The catalogue now has eight chores but still five kinds. A draw that only avoided repeating
    // the same entry could pick both Login chores for one day.
    catalogue.chores.push_back(Chore(DailyChoresTypes::Login, "Come back [count] times", 3, 30));
    catalogue.chores.push_back(Chore(DailyChoresTypes::CollectFlags, "Collect [count] flags", 15, 80));
    catalogue.chores.push_back(Chore(DailyChoresTypes::Drift, "Drift [count] points", 300, 0, 900));
    LoadProfile();
    Build();
    auto& popup = *driver.Find("Root/ChoresDemo/DailyChores")->GetGameObject().GetComponent<DailyChoresPopup>();
    // The draw is random, so a single day could pass by luck. Forty draws make a repeated kind
    // very likely to show up.
    for (int day = 0; day < 40; ++day) {
        popup.GenerateChores();
        std::set<DailyChoresTypes> kinds;
        for (const auto& chore : Today()) kinds.insert(chore.choreType);
        ASSERT_EQ(kinds.size(), 4u) << "day " << day;
        // Both Login chores have the same kind, so the target tells them apart: 1 for the first
        // entry, 3 for the one added above.
        EXPECT_EQ(Today()[0].targetValue, 1);  // the first catalogue chore, never its sibling
    }
}

TEST_F(DailyChoresPopupTest, RowShowsAndPaysTheChoreOfItsKindThatWasDrawn) {
    catalogue.chores.push_back(Chore(DailyChoresTypes::CollectFlags, "Collect [count] flags now", 15, 80, 0, 3));
    PlayerSave& profile = LoadProfile();
    Build();
    auto& popup = *driver.Find("Root/ChoresDemo/DailyChores")->GetGameObject().GetComponent<DailyChoresPopup>();
    // The kind alone matches two catalogue entries, with targets 5 and 15. The target of 15 has to
    // lead the row to the second one, with its own text, 80 XP and 3 mints.
    DailyChoresSave harder;
    harder.choreType = DailyChoresTypes::CollectFlags;
    harder.targetValue = 15;
    Today()[1] = harder;
    popup.UpdateButtons();
    const std::string row = "Root/ChoresDemo/DailyChores/Panel/Rows/Chore1";
    EXPECT_EQ(driver.Text(row + "/Description"), "Collect <b>0/15</b> flags now");
    EXPECT_EQ(driver.Text(row + "/Xp/Count"), "80");
    // The entry with target 15 has no DP prize while its sibling has 5, so a visible DP field
    // would mean the row had picked the wrong entry.
    EXPECT_FALSE(driver.IsVisible(row + "/Dp"));

    DailyChoresPopup::ChorePerformed(DailyChoresTypes::CollectFlags, 15);
    ASSERT_TRUE(driver.Click(row + "/Claim"));
    EXPECT_EQ(profile.TotalXp(), 80);
    EXPECT_EQ(profile.Mints(), 3);
    EXPECT_EQ(profile.HardMoney(), 0);  // not the 5 DP of the first flags chore
}

TEST_F(DailyChoresPopupTest, SameDayKeepsTheSetAndCountsEveryLoginAndANewDayRenewsIt) {
    LoadProfile();
    Build();
    // Building the window does not count a login by itself; the test reports each one. Two reports
    // on the same day therefore end at exactly 2.
    DailyChoresPopup::ChorePerformed(DailyChoresTypes::Login, 1);
    const auto firstSet = Today();
    world.AdvanceUtc(3600.0);
    // Reading the profile back from the store shows that both the set and its progress were saved,
    // not just kept in memory.
    PlayerSave::LoadPlayer();  // the menu scene entered again the same day
    Build();
    DailyChoresPopup::ChorePerformed(DailyChoresTypes::Login, 1);
    ASSERT_EQ(Today().size(), firstSet.size());
    for (std::size_t k = 1; k < firstSet.size(); ++k) EXPECT_EQ(Today()[k].choreType, firstSet[k].choreType);
    EXPECT_EQ(Today()[0].value, 2);

    // A full day later the date differs, so Build draws again. The Login chore is still first but
    // its value is back at 0 instead of 2.
    world.AdvanceUtc(24 * 3600.0);
    PlayerSave::LoadPlayer();
    Build();
    EXPECT_EQ(Today()[0].value, 0);  // a fresh set
    EXPECT_EQ(PlayerSave::Instance()->dailyChoresContainer.Date(), world.UtcNow());
}

TEST_F(DailyChoresPopupTest, SameDayOfAnotherYearIsANewDay) {
    LoadProfile();
    Build();
    DailyChoresPopup::ChorePerformed(DailyChoresTypes::Login, 1);
    world.AdvanceUtc(366 * 24 * 3600.0);  // 2024 is a leap year: same day of the year in 2025
    PlayerSave::LoadPlayer();
    Build();
    // The value would still be 1 if the set had been kept, which is what comparing only the day of
    // the year would do.
    EXPECT_EQ(Today()[0].value, 0);
}

TEST_F(DailyChoresPopupTest, ProgressPassesTheTargetAndClaimingGrantsThePrizesOnce) {
    PlayerSave& profile = LoadProfile();
    BuildWithTestSet();
    const std::string row = Row(DailyChoresTypes::CollectFlags);
    EXPECT_EQ(driver.Text(row + "/Description"), "Collect <b>0/5</b> flags");
    EXPECT_FALSE(driver.IsVisible(row + "/Claim"));
    EXPECT_EQ(driver.Text(row + "/Xp/Count"), "50");
    EXPECT_FALSE(driver.IsVisible(row + "/Mints"));  // a prize of 0 is hidden
    EXPECT_EQ(driver.Find<engine::ui::Image>(row + "/Xp/Icon")->Sprite(), "ui/prize_disabled");

    // The report overshoots the target of 5 on purpose: 7 is stored as it is, and the row switches
    // from its description to the complete mark and the claim button.
    DailyChoresPopup::ChorePerformed(DailyChoresTypes::CollectFlags, 7);
    EXPECT_EQ(Today()[1].value, 7);  // no upper bound
    EXPECT_TRUE(driver.IsVisible(row + "/Complete"));
    EXPECT_FALSE(driver.IsVisible(row + "/Description"));
    EXPECT_EQ(driver.Find<engine::ui::Image>(row + "/Xp/Icon")->Sprite(), "ui/prize_active");
    ASSERT_TRUE(driver.Click(row + "/Claim"));
    // The amounts come from the CollectFlags entry of the catalogue: 50 XP, 1000 money paid as
    // soft money, 5 DP paid as hard money, and no mints.
    EXPECT_EQ(profile.TotalXp(), 50);
    EXPECT_EQ(profile.SoftMoney(), 1000);
    EXPECT_EQ(profile.HardMoney(), 5);
    EXPECT_EQ(profile.Mints(), 0);
    EXPECT_TRUE(StoredProfile()->dailyChoresContainer.chores[1].isClaimed);
    // Once claimed, the row goes back to its description, now with the final count of 7/5, and
    // offers no second claim.
    EXPECT_FALSE(driver.IsVisible(row + "/Claim"));
    EXPECT_EQ(driver.Text(row + "/Description"), "Collect <b>7/5</b> flags");

    DailyChoresPopup::ChorePerformed(DailyChoresTypes::CollectFlags, 3);
    EXPECT_EQ(Today()[1].value, 7);  // a claimed chore ignores further reports
}

TEST_F(DailyChoresPopupTest, EveryReportReachesTheSaleChoresAfterSavingAndTheEvent) {
    PlayerSave& profile = LoadProfile();
    BuildWithTestSet();
    DailyChoresSave saleDrift;
    saleDrift.choreType = DailyChoresTypes::Drift;
    saleDrift.targetValue = 500;
    // The sale container is optional and has to be created before it can hold chores. Its drift
    // chore should advance together with the daily one.
    profile.saleChoresContainer.emplace().chores = {saleDrift};
    std::vector<std::string> order;
    auto daily = DailyChoresPopup::EOnChorePerformed.Subscribe([&](DailyChoresTypes) { order.push_back("event"); });
    auto sale = SalePopupWindow::EOnChorePerformed.Subscribe([&](DailyChoresTypes kind) {
        order.push_back("sale " + std::to_string(static_cast<int>(kind)));
        // These checks run inside the handler, so they see the store at the moment of the sale
        // event. Both values of 40 must already be written by then; checking after the call would
        // not prove the order.
        EXPECT_EQ(StoredProfile()->dailyChoresContainer.chores[2].value, 40);
        EXPECT_EQ(StoredProfile()->saleChoresContainer->chores[0].value, 40);
    });
    DailyChoresPopup::ChorePerformed(DailyChoresTypes::Drift, 40);
    // The number is the enum value of Drift. The daily event comes first, the sale event second,
    // and each fires once for one report.
    EXPECT_EQ(order, (std::vector<std::string>{"event", "sale 4"}));
}

TEST_F(DailyChoresPopupTest, ChoreWithoutTargetCompletesAtOnceAndShowsNoCount) {
    LoadProfile();
    Build();
    auto& popup = *driver.Find("Root/ChoresDemo/DailyChores")->GetGameObject().GetComponent<DailyChoresPopup>();
    DailyChoresSave wheels;
    // Neither target nor value is set, so the chore stands at 0 of 0 and counts as complete
    // without any report.
    wheels.choreType = DailyChoresTypes::SwapWheels;
    Today()[3] = wheels;
    popup.UpdateButtons();
    const std::string row = "Root/ChoresDemo/DailyChores/Panel/Rows/Chore3";
    EXPECT_TRUE(driver.IsVisible(row + "/Claim"));
    // Entry 4 of the catalogue is the SwapWheels chore. Its text has no [count] placeholder, so it
    // comes back unchanged.
    EXPECT_EQ(ChoreButton::Describe(catalogue.chores[4], wheels), "Swap wheels");
}

TEST_F(DailyChoresPopupTest, ShortCatalogueFillsWhatItCanAndHidesTheOtherRows) {
    // Leaves Login and CollectFlags. A day normally needs four chores, so the draw has to stop at
    // two, log the shortage and hide rows 2 and 3.
    catalogue.chores.resize(2);
    LoadProfile();
    Build();
    EXPECT_TRUE(log.Contains("The chores catalogue holds 2 chores but a day needs 4"));
    ASSERT_EQ(Today().size(), 2u);
    EXPECT_TRUE(driver.IsVisible("Root/ChoresDemo/DailyChores/Panel/Rows/Chore1"));
    EXPECT_FALSE(driver.IsVisible("Root/ChoresDemo/DailyChores/Panel/Rows/Chore2"));

    // An empty catalogue is only noticed when a new set is drawn, so the clock moves on a day; on
    // the same day the stored set of two would be kept.
    catalogue.chores.clear();
    PlayerSave::LoadPlayer();
    world.AdvanceUtc(24 * 3600.0);
    Build();
    EXPECT_TRUE(Today().empty());
}

TEST_F(DailyChoresPopupTest, CatalogueOfTooFewKindsFillsWhatItCan) {
    // There are five entries, enough by number, but only three kinds. The draw must stop at three
    // chores rather than search on for a fourth kind or repeat Drift.
    catalogue.chores = {Chore(DailyChoresTypes::Login, "Start", 1), Chore(DailyChoresTypes::Drift, "Drift [count]", 10),
                        Chore(DailyChoresTypes::Drift, "Drift [count]", 20),
                        Chore(DailyChoresTypes::Drift, "Drift [count]", 30),
                        Chore(DailyChoresTypes::CollectFlags, "Flags [count]", 5)};
    LoadProfile();
    Build();
    EXPECT_TRUE(log.Contains("The chores catalogue holds chores of 3 kinds but a day needs 4 different ones"));
    EXPECT_EQ(Today().size(), 3u);
    EXPECT_FALSE(driver.IsVisible("Root/ChoresDemo/DailyChores/Panel/Rows/Chore3"));
}

TEST_F(DailyChoresPopupTest, KindMissingFromTheCatalogueIsLoggedAndItsRowHidden) {
    LoadProfile();
    Build();
    DailyChoresSave stray;
    // No catalogue entry has this kind, as can happen when a saved set refers to a chore the
    // catalogue does not hold.
    stray.choreType = DailyChoresTypes::BuyWithIAP;
    Today()[2] = stray;
    auto& popup = *driver.Find("Root/ChoresDemo/DailyChores")->GetGameObject().GetComponent<DailyChoresPopup>();
    popup.UpdateButtons();
    EXPECT_TRUE(log.Contains("Daily chore of kind 9 (BuyWithIAP) has no entry in the chores catalogue"));
    EXPECT_FALSE(driver.IsVisible("Root/ChoresDemo/DailyChores/Panel/Rows/Chore2"));
    // The row after the stray one is still filled, so one bad chore does not end the update early.
    EXPECT_TRUE(driver.IsVisible("Root/ChoresDemo/DailyChores/Panel/Rows/Chore3"));
}

TEST_F(DailyChoresPopupTest, ReportBeforeAnyProfileIsLogged) {
    // The report is static and needs no window, so it can arrive before LoadProfile. It has to log
    // and return without touching a profile.
    DailyChoresPopup::ChorePerformed(DailyChoresTypes::Login, 1);
    EXPECT_TRUE(log.Contains("reported before the player profile was loaded"));
}

}  // namespace
}  // namespace baton::test
