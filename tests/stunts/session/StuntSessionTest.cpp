// The round and attempt cycle every stunt event shares, and the results window that ends it, in
// a headless menu world with the real round notices and the real results window.
#include <gtest/gtest.h>

#include <deque>

#include "menus/framework/WindowManager.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/MemoryAnalyticsSink.h"
#include "platform/ui/Label.h"
#include "race/HudBuilders.h"
#include "race/RoundHudController.h"
#include "stunts/session/StuntPointsController.h"
#include "stunts/session/StuntResultEntry.h"
#include "stunts/session/StuntResultsWindow.h"
#include "stunts/session/StuntResultsWindowBuilder.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {
namespace {

// An event of the simplest rules: each attempt scores the next number of `points`, and a round
// takes every attempt it allows (as bowling does when pins are left standing).
class ScriptedEvent : public StuntPointsController {
public:
    // One number per attempt, taken from the front without an emptiness check, so a test must
    // supply as many as it plays: six for three rounds of two.
    std::deque<int> points;

    void Init(ResetCallback callback) override { BeginEvent(std::move(callback)); }
    void CalculateScores() override {
        activeMode = true;
        roundTotal += points.front();
        points.pop_front();
        // tryNum counts the attempts already made in the round. With two allowed, the first call
        // raises it to 1 and asks for a reset, and the second raises it to 2 and closes the round.
        if (++tryNum <= allowedTryNum - 1) {
            StartResetSequence();
        } else {
            EndRound();
            // Asked for after the last round too, since this class never checks how many rounds
            // are left. The first test expects the results window then, not a fourth round.
            StartNewRound();
        }
        activeMode = false;
    }
    std::string LevelName() const override { return "Scripted"; }
};

class StuntSessionTest : public MenuTest {
protected:
    StuntSessionTest() {
        // The sink goes in before the event begins, so that the level start event is caught as
        // well.
        engine::AnalyticsService::SetSink(events);
        hud = &BuildRoundHud(canvas);
        windows = BuildStuntWindows(canvas);
        rules = world.Scene().CreateObject("Rules")->AddComponent<ScriptedEvent>();
        rules->roundHudController = hud;
        rules->windowManager = windows.manager;
        windows.manager->Init({});
    }
    // The analytics service outlives the fixture, so without this the next test would still report
    // into this one's sink.
    ~StuntSessionTest() override { engine::AnalyticsService::ResetSink(); }

    void Start(std::deque<int> points) {
        // The script has to be in place before Init, which begins the event.
        rules->points = std::move(points);
        rules->Init([this] { ++resets; });
    }
    /// One attempt scored, then the two frames of the reset sequence.
    void Attempt() {
        rules->CalculateScores();
        // One frame is too few for the reset callback to run; the first test shows it has run once
        // by the third.
        world.RunFrames(3);
    }
    std::string Text(const char* label) const { return driver.Text(std::string("Root/RoundHud/") + label); }
    // A notice is hidden by its colour's alpha and may keep its old text, so reading the text
    // alone can't tell whether it shows.
    float Alpha(engine::ui::Label* label) const { return label->GetColor().a; }

    std::shared_ptr<engine::MemoryAnalyticsSink> events = std::make_shared<engine::MemoryAnalyticsSink>();
    RoundHudController* hud = nullptr;
    StuntWindows windows;
    ScriptedEvent* rules = nullptr;
    int resets = 0;
};

// The six scores pair up into rounds of 3+4=7, 0+5=5 and 7+1=8, which total 20. The first attempt
// is stepped by hand to see when its reset arrives; the others go through Attempt.
TEST_F(StuntSessionTest, RoundsAndAttemptsRunToTheResultsWithTheirNotices) {
    LoadProfile();
    Start({3, 4, 0, 5, 7, 1});
    EXPECT_EQ(Text("Round"), "Round 1/3");
    EXPECT_EQ(Text("Try"), "Attempt 1/2");
    EXPECT_EQ(resets, 0) << "the first car is the scene's own";
    EXPECT_TRUE(log.Contains("Start new round 0"));

    rules->CalculateScores();
    EXPECT_EQ(Text("Try"), "Attempt 2/2");
    world.RunFrames(1);
    EXPECT_EQ(resets, 0) << "the reset waits two frames";
    world.RunFrames(2);
    EXPECT_EQ(resets, 1);
    // The second attempt closes round one, and the move to round two brings a reset of its own,
    // hence two resets by now.
    Attempt();
    EXPECT_EQ(rules->RoundScoresList(), std::vector<int>{7});
    EXPECT_EQ(Text("Round"), "Round 2/3");
    EXPECT_EQ(Text("Try"), "Attempt 1/2") << "a new round starts at its first attempt";
    EXPECT_EQ(resets, 2);

    // Four attempts play rounds two and three to the end.
    for (int i = 0; i < 4; ++i) Attempt();
    EXPECT_EQ(rules->RoundScoresList(), (std::vector<int>{7, 5, 8}));
    EXPECT_EQ(rules->TotalScores(), 20);
    EXPECT_TRUE(rules->GameOver());
    EXPECT_NE(Text("Round"), "Round 4/3");
    EXPECT_EQ(Alpha(hud->roundTxt), 0.0f) << "no notice after the last round";
    EXPECT_EQ(Alpha(hud->tryTxt), 0.0f);
    EXPECT_FALSE(log.Contains("Start new round 3"));
    EXPECT_TRUE(log.Contains("Done 20"));
    EXPECT_EQ(resets, 5) << "a reset before every attempt but the first";
    EXPECT_EQ(windows.manager->CurrentWindow(), windows.results);
    EXPECT_EQ(windows.results->Rows().size(), 3u);
    // The whole list is compared, so a level event sent twice or out of order fails here too.
    EXPECT_EQ(events->Names(), (std::vector<std::string>{"levelStart_Scripted", "levelClear_Scripted"}));
}

TEST(StuntReward, MoneyIsBoostedAndXpNeverIs) {
    struct Case {
        int total;
        float moneyMtl, xpMtl;
        bool x2, x5;
        int money, xp;
    };
    // The boosts multiply together: 114 points at 8 each give 912, and both boosts make that 9120.
    // Fractions are cut off, not rounded: 7 x 2.5 = 17.5 pays 17, and 7 x 0.3 = 2.1 gives 2 XP. In
    // the last row the money would reach 160 billion, so it stops at the largest int.
    const Case cases[] = {
        {114, 8.0f, 1.0f, false, false, 912, 114},
        {114, 8.0f, 1.0f, true, false, 1824, 114},
        {114, 8.0f, 1.0f, false, true, 4560, 114},
        {114, 8.0f, 1.0f, true, true, 9120, 114},
        {0, 8.0f, 1.0f, true, true, 0, 0},
        {7, 2.5f, 0.3f, false, false, 17, 2},
        {2000000000, 8.0f, 1.0f, true, true, 2147483647, 2000000000},
    };
    for (const Case& c : cases) {
        const StuntReward r = StuntReward::For(c.total, c.moneyMtl, c.xpMtl, c.x2, c.x5);
        EXPECT_EQ(r.money, c.money) << c.total << " x2=" << c.x2 << " x5=" << c.x5;
        EXPECT_EQ(r.xp, c.xp) << c.total;
    }
}

// The rounds score 12, 0 and 30, so the total is 42. At 8 a point, doubled, that pays 672, which
// on top of the starting 100 leaves 772.
TEST_F(StuntSessionTest, TheResultsPayOnceSaveAndListEveryRound) {
    PlayerSave& player = LoadProfile();
    player.SetSoftMoney(100);
    // Activated before play, because the reward is worked out when the last attempt opens the
    // results.
    player.ActivateX2Boost();
    Start({10, 2, 0, 0, 30, 0});
    for (int i = 0; i < 6; ++i) Attempt();
    ASSERT_TRUE(rules->GameOver());
    const std::string panel = "Root/StuntResults/Panel/";
    EXPECT_EQ(driver.Text(panel + "Total"), "42");
    EXPECT_EQ(driver.Text(panel + "RewardSoft"), "672") << "8 a point, doubled by the x2 boost";
    EXPECT_EQ(driver.Text(panel + "RewardXp"), "42");
    EXPECT_EQ(driver.Text(panel + "MoneyMtl"), "X8");
    EXPECT_EQ(driver.Text(panel + "XpMtl"), "X1");
    EXPECT_EQ(driver.Text(panel + "Money"), "$ 772");
    const std::vector<StuntResultEntry*>& rows = windows.results->Rows();
    ASSERT_EQ(rows.size(), 3u);
    // Rows are indexed from zero but numbered from one for the player.
    EXPECT_EQ(rows[2]->roundNumberTxt->Text(), "3");
    EXPECT_EQ(rows[2]->scoresTxt->Text(), "30");
    ASSERT_NE(StoredProfile(), nullptr);
    // StoredProfile parses the saved text into a new object, so this checks what was written and
    // not the live profile.
    EXPECT_EQ(StoredProfile()->SoftMoney(), 772);
    EXPECT_EQ(StoredProfile()->TotalXp(), 42);

    windows.manager->Open(WindowID::StuntResults, true);
    EXPECT_EQ(player.SoftMoney(), 772) << "opened again, the window shows the reward without paying it twice";
    EXPECT_EQ(driver.Text(panel + "RewardSoft"), "672");
    // Still three: opening the window again must not add a second set of rows.
    EXPECT_EQ(windows.results->Rows().size(), 3u);
}

TEST_F(StuntSessionTest, ATotalOfNothingPaysNothingButStillSaves) {
    LoadProfile();
    Start({0, 0, 0, 0, 0, 0});
    for (int i = 0; i < 6; ++i) Attempt();
    EXPECT_EQ(driver.Text("Root/StuntResults/Panel/RewardSoft"), "0");
    EXPECT_EQ(driver.Text("Root/StuntResults/Panel/RewardXp"), "0");
    for (StuntResultEntry* row : windows.results->Rows()) EXPECT_EQ(row->scoresTxt->Text(), "0");
    // StoredProfile gives null when no text is found under the profile's key.
    EXPECT_NE(StoredProfile(), nullptr) << "saved all the same";
}

}  // namespace
}  // namespace baton::test
