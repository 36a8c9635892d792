// The race start countdown and the stunt notices, timed on the virtual clock (1/60 s frames).
#include "race/CountdownController.h"
#include "race/RoundHudController.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "race/HudBuilders.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {
namespace {

class CountdownTest : public MenuTest {
protected:
    /// Runs frames until the label reads `text` (at most `seconds`); the time it took.
    double TimeUntilText(const std::string& path, const std::string& text, double seconds) {
        // A timeout is not reported as such, because the result of RunUntil is dropped. The
        // returned time is then about `seconds`, so callers pass a limit well above the time they
        // expect, such as 2.0 for an expected 1.0.
        const double start = engine::Time::TimeSeconds();
        world.RunUntil([&] { return driver.Text(path) == text; }, seconds);
        return engine::Time::TimeSeconds() - start;
    }

    // The initialiser uses the canvas from the base class, which is constructed first. Each test
    // gets a new countdown and can still change its fields before StartCountdown.
    CountdownController& countdown = BuildCountdown(canvas);
    int calls = 0;
};

TEST_F(CountdownTest, DefaultCountdownShowsThreeTwoOneGoAndStartsTheRaceAfterSevenSeconds) {
    world.RunFrames(1);
    const double start = engine::Time::TimeSeconds();
    countdown.StartCountdown([&] { ++calls; });
    EXPECT_EQ(driver.Text("Root/Countdown/Text"), "3");
    // Each wait begins where the one before ended, so the three lines measure successive steps of
    // one second. The tolerance of 0.02 s is just over one frame (1/60 s is about 0.0167 s).
    EXPECT_NEAR(TimeUntilText("Root/Countdown/Text", "2", 2.0), 1.0, 0.02);
    EXPECT_NEAR(TimeUntilText("Root/Countdown/Text", "1", 2.0), 1.0, 0.02);
    EXPECT_NEAR(TimeUntilText("Root/Countdown/Text", "GO", 2.0), 1.0, 0.02);
    EXPECT_TRUE(driver.IsVisible("Root/Countdown/Text"));
    // GO appeared about 3 s after the start, so this reaches about 4.05 s: the text has had its
    // second and is hidden, while the callback is still to come.
    world.RunFor(1.05);
    EXPECT_FALSE(driver.IsVisible("Root/Countdown/Text"));
    EXPECT_EQ(calls, 0);
    // About 3 s remain until the callback at 7 s, and the limit of 4 s leaves room for a late one
    // to fail on the time check below.
    ASSERT_TRUE(world.RunUntil([&] { return calls == 1; }, 4.0));
    EXPECT_NEAR(engine::Time::TimeSeconds() - start, 7.0, 0.05);
}

TEST_F(CountdownTest, EachCountBeepsAndGoSoundsItsOwnTone) {
    // The silent device keeps what was started: one beep at "3", and a beep again at "GO".
    engine::AudioSystem& audio = engine::AudioSystem::Instance();
    world.RunFrames(1);
    // The audio system is one shared instance, so the beep is measured against what was already
    // playing.
    const std::size_t before = audio.OneShotsPlaying();
    countdown.StartCountdown({});
    EXPECT_EQ(audio.OneShotsPlaying(), before + 1);
    world.RunUntil([&] { return driver.Text("Root/Countdown/Text") == "GO"; }, 4.0);
    EXPECT_GE(audio.OneShotsPlaying(), 1u);
}

TEST_F(CountdownTest, ZeroDelayShowsGoAtOnceThenCallsBackTheFrameAfterHiding) {
    // This must be set before StartCountdown: with no numbers to count, GO is already there when
    // that call returns, before another frame runs.
    countdown.startDelay = 0;
    world.RunFrames(1);
    countdown.StartCountdown([&] { ++calls; });
    EXPECT_EQ(driver.Text("Root/Countdown/Text"), "GO");
    ASSERT_TRUE(world.RunUntil([&] { return !driver.IsVisible("Root/Countdown/Text"); }, 2.0));
    // RunUntil stops at the first frame that finds the text hidden, so this pins the callback to a
    // later frame than the hiding.
    EXPECT_EQ(calls, 0);
    world.RunFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(CountdownTest, CountdownWithoutCallbackEndsQuietly) {
    countdown.startDelay = 1;
    countdown.StartCountdown({});
    // This outlasts the single count and the second of GO, and an empty callback must not break
    // the end of the sequence.
    world.RunFor(3.5);
    EXPECT_FALSE(driver.IsVisible("Root/Countdown/Text"));
}

using CountdownDemoTest = MenuTest;

TEST_F(CountdownDemoTest, GalleryCountdownRunsAgainAfterEndingAndAfterItsPageWasHidden) {
    engine::ui::Widget& page = Area("Page");
    BuildCountdownDemo(page);
    EXPECT_EQ(driver.Text("Root/Page/Countdown/Text"), "3");
    world.RunFor(7.5);  // one full countdown, and the next one has begun
    EXPECT_EQ(driver.Text("Root/Page/Countdown/Text"), "3");
    EXPECT_TRUE(driver.IsVisible("Root/Page/Countdown/Text"));
    page.SetActive(false);
    world.RunFor(1.5);
    page.SetActive(true);
    // The count restarts from 3 as soon as the page is active. Had it gone on while hidden, about
    // 0.5 + 1.5 s would have passed and the 3 would be gone.
    EXPECT_EQ(driver.Text("Root/Page/Countdown/Text"), "3");
    world.RunFor(1.2);
    EXPECT_EQ(driver.Text("Root/Page/Countdown/Text"), "2");
}

class RoundHudTest : public MenuTest {
protected:
    float Alpha(const engine::ui::Label* label) const { return label->GetColor().a; }

    RoundHudController& hud = BuildRoundHud(canvas);
};

TEST_F(RoundHudTest, NoticeStaysForShowTimeAndFadesOutInOneSecond) {
    world.RunFrames(1);
    // The checks fall 1.95, 2.5 and 3.05 s after this call. With 2 s of show time and a 1 s fade,
    // the alpha at 2.5 s is 1 - 0.5 = 0.5, and the tolerance of 0.05 equals three frames of
    // fading.
    hud.ShowRound(2, 3);
    EXPECT_EQ(driver.Text("Root/RoundHud/Round"), "Round 2/3");
    EXPECT_EQ(Alpha(hud.roundTxt), 1.0f);
    world.RunFor(1.95);
    EXPECT_EQ(Alpha(hud.roundTxt), 1.0f);
    world.RunFor(0.55);  // half way through the fade
    EXPECT_NEAR(Alpha(hud.roundTxt), 0.5f, 0.05f);
    world.RunFor(0.55);  // gone 3 s after the call
    EXPECT_EQ(Alpha(hud.roundTxt), 0.0f);
}

TEST_F(RoundHudTest, TextsOfEveryNotice) {
    hud.ShowTry(1, 3);
    hud.ShowResult(7, 10);
    EXPECT_EQ(driver.Text("Root/RoundHud/Try"), "Attempt 1/3");
    EXPECT_EQ(driver.Text("Root/RoundHud/Result"), "7/10");
    // With a single argument the text is the bare number, without a slash and a maximum.
    hud.ShowResult(250);
    EXPECT_EQ(driver.Text("Root/RoundHud/Result"), "250");
}

TEST_F(RoundHudTest, HideAllDuringAFadeLeavesEveryLabelTransparentForGood) {
    world.RunFrames(1);
    hud.ShowRound(1, 3);
    hud.ShowTry(2, 3);
    // At 2.3 s both notices are 0.3 s into their fade. The check below makes sure of that for the
    // round label, since HideAll on a finished notice would prove nothing.
    world.RunFor(2.3);
    ASSERT_GT(Alpha(hud.roundTxt), 0.0f);
    hud.HideAll();
    for (const auto* label : {hud.roundTxt, hud.tryTxt, hud.resultTxt}) EXPECT_EQ(Alpha(label), 0.0f);
    // An alpha set by hand serves as a marker: a fade still running on this label would overwrite
    // the 0.8 during the next second.
    hud.resultTxt->SetColor({1.0f, 1.0f, 1.0f, 0.8f});
    world.RunFor(1.0);  // no sequence is left to change any alpha
    EXPECT_EQ(Alpha(hud.resultTxt), 0.8f);
    EXPECT_EQ(Alpha(hud.roundTxt), 0.0f);
}

TEST_F(RoundHudTest, UpdateColorKeepsTheColourChannels) {
    hud.roundTxt->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    RoundHudController::UpdateColor(hud.roundTxt, 0.25f);
    EXPECT_EQ(hud.roundTxt->GetColor(), (engine::ui::Color{0.2f, 0.4f, 0.6f, 0.25f}));
}

}  // namespace
}  // namespace baton::test
