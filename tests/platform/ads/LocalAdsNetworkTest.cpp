// The local ads network through the ads service, as the game reaches it: initialisation, loading,
// the full-screen video with its countdown, pause, closing, and the no-fill and failing modes.
#include "platform/ads/LocalAdsNetwork.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/LocalAdScreen.h"
#include "platform/core/LogCapture.h"
#include "platform/services/AdsService.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Plays rewarded videos through AdsService with the local network installed behind it, while a
// test world advances the time. The fixture turns each service event into a short string in one
// list, so a single comparison checks which events came and in what order. Install sets the
// network, Init starts it, and a video then loads without being asked for; Ready does all of this
// and empties the list. Tests then show the video and click its close button.
constexpr const char* kKey = "e40f7a2c8";
constexpr const char* kCountdown = "LocalAd/Backdrop/Countdown";
constexpr const char* kClose = "LocalAd/Backdrop/Close";

class LocalAdsNetworkTest : public ::testing::Test {
protected:
    LocalAdsNetworkTest() {
        ui::UiSystem::Instance().SetScreenSize({1280.0f, 720.0f});
        events.push_back(AdsService::InitializationCompleted().Subscribe([this] { reports.push_back("init"); }));
        // The data may be null, which is recorded as "none" instead of being dereferenced.
        events.push_back(AdsService::ImpressionDataReady().Subscribe([this](const ImpressionData* data) {
            reports.push_back("impression " + (data ? data->adNetwork : std::string("none")));
        }));
        events.push_back(AdsService::RewardedVideoAdClosed().Subscribe([this](const AdInfo& info) {
            reports.push_back(std::string("closed ") + (info.completed ? "completed" : "early"));
        }));
        events.push_back(AdsService::RewardedVideoShowFailed().Subscribe(
            [this](const std::string& reason) { reports.push_back("failed: " + reason); }));
    }
    // The service outlives the fixture. This body runs before the members are destroyed, so the
    // network is removed while the world still exists.
    ~LocalAdsNetworkTest() override { AdsService::SetNetwork(nullptr); }

    LocalAdsNetwork& Install(LocalAdsFill fill = LocalAdsFill::Fill) {
        LocalAdsSettings settings;
        settings.fill = fill;
        auto network = std::make_unique<LocalAdsNetwork>(settings);
        // Taken before the move, which hands over ownership but leaves the object where it is. The
        // reference holds until another network is set.
        LocalAdsNetwork& installed = *network;
        AdsService::SetNetwork(std::move(network));
        return installed;
    }
    /// Installed, initialised and with a video loaded.
    void Ready(LocalAdsFill fill = LocalAdsFill::Fill) {
        Install(fill);
        AdsService::Init(kKey);
        ASSERT_TRUE(world.RunUntil([] { return AdsService::IsRewardedVideoAvailable(); }, 5.0));
        // Removes the "init" entry, so tests compare only what happens after loading.
        reports.clear();
    }

    test::TestWorld world;
    ui::UiDriver driver;
    LogCapture log;
    std::vector<std::string> reports;
    std::vector<Subscription> events;
};

TEST_F(LocalAdsNetworkTest, InitReportsBetweenFramesThenAVideoLoads) {
    Install();
    AdsService::Init(kKey);
    AdsService::ValidateIntegration();
    EXPECT_TRUE(reports.empty());  // never from inside the call
    // Initialisation and loading are separate waits: by 0.6 s the first is done and the second is
    // not, and by 1.7 s the video is there.
    world.RunFor(0.6);
    EXPECT_EQ(reports, std::vector<std::string>{"init"});
    EXPECT_FALSE(AdsService::IsRewardedVideoAvailable());  // still loading
    world.RunFor(1.1);
    EXPECT_TRUE(AdsService::IsRewardedVideoAvailable());
    AdsService::Init(kKey);
    // The first initialisation took less than 0.6 s, so a second one would have reported well
    // within this time.
    world.RunFor(2.0);
    EXPECT_EQ(reports, std::vector<std::string>{"init"});  // a second Init starts nothing
}

TEST_F(LocalAdsNetworkTest, MalformedApplicationKeysAreRefused) {
    // The accepted key has nine lowercase hexadecimal digits. Each entry breaks one part of that:
    // empty, upper case, eight digits, ten digits, a letter beyond f, and a space in the middle.
    for (const char* key : {"", "E40F7A2C8", "e40f7a2c", "e40f7a2c8a", "g40f7a2c8", "e40f 7a2c"}) {
        // A new network for every key, so no state carries over from the one refused before.
        Install();
        AdsService::Init(key);
        world.RunFor(3.0);
        EXPECT_TRUE(reports.empty()) << key;
        EXPECT_FALSE(AdsService::IsRewardedVideoAvailable()) << key;
        EXPECT_TRUE(log.Contains(log::Level::Error, "is not an application key")) << key;
    }
}

TEST_F(LocalAdsNetworkTest, VideoCountsDownFreezesWhilePausedAndReportsImpressionBeforeClosed) {
    Ready();
    AdsService::ShowRewardedVideo();
    EXPECT_FALSE(AdsService::IsRewardedVideoAvailable());  // the loaded video is in use
    world.RunFrames(1);
    ASSERT_TRUE(driver.IsVisible(kClose));  // skippable from the start
    EXPECT_EQ(driver.Text(kCountdown), "Reward in 5 s");
    world.RunFor(2.0);
    EXPECT_EQ(driver.Text(kCountdown), "Reward in 3 s");
    AdsService::SetPaused(true);
    // Longer than the 3 s still to run, so a countdown that ignored the pause would have finished.
    world.RunFor(10.0);
    EXPECT_EQ(driver.Text(kCountdown), "Reward in 3 s");
    AdsService::SetPaused(false);
    // Together with the 2 s before the pause this makes 5.1 s, just past the full length of 5 s.
    world.RunFor(3.1);
    EXPECT_EQ(driver.Text(kCountdown), "Reward earned");
    // Earning the reward sends no event by itself; the result is reported when the player closes
    // the video.
    EXPECT_TRUE(reports.empty());

    ASSERT_TRUE(driver.Click(kClose));
    // Compared without running a frame, so both events must be sent from within the click.
    EXPECT_EQ(reports, (std::vector<std::string>{"impression local", "closed completed"}));
    world.RunFrames(1);
    EXPECT_EQ(driver.Find(kClose), nullptr);
    EXPECT_TRUE(world.RunUntil([] { return AdsService::IsRewardedVideoAvailable(); }, 5.0));  // the next one
}

TEST_F(LocalAdsNetworkTest, ClosingEarlyReportsAnUnfinishedVideo) {
    Ready();
    AdsService::ShowRewardedVideo();
    world.RunFor(1.0);
    ASSERT_TRUE(driver.Click(kClose));
    EXPECT_EQ(reports, (std::vector<std::string>{"impression local", "closed early"}));
}

TEST_F(LocalAdsNetworkTest, WithoutFillNoVideoEverBecomesAvailable) {
    Install(LocalAdsFill::NoFill);
    AdsService::Init(kKey);
    // With fill a video is there within 1.7 s, so this wait rules out one that is merely slow.
    world.RunFor(20.0);
    EXPECT_FALSE(AdsService::IsRewardedVideoAvailable());
    AdsService::ShowRewardedVideo();
    world.RunFrames(2);
    EXPECT_EQ(reports, (std::vector<std::string>{"init", "failed: no rewarded video is loaded"}));
    EXPECT_EQ(driver.Find(kClose), nullptr);
    EXPECT_TRUE(log.Contains("no fill"));
}

TEST_F(LocalAdsNetworkTest, FailingVideoLoadsButDoesNotPlayAndTheNextOneLoads) {
    // In this mode loading still succeeds, so Ready passes and the failure appears only when the
    // video is shown.
    Ready(LocalAdsFill::Fail);
    AdsService::ShowRewardedVideo();
    world.RunFrames(2);
    EXPECT_EQ(reports, (std::vector<std::string>{"failed: the rewarded video failed to play"}));
    EXPECT_EQ(driver.Find(kClose), nullptr);
    EXPECT_TRUE(world.RunUntil([] { return AdsService::IsRewardedVideoAvailable(); }, 5.0));
}

TEST_F(LocalAdsNetworkTest, TheVideoStaysOverASceneLoad) {
    world.Scenes().RegisterScene("Next", [](Scene&) {});
    Ready();
    AdsService::ShowRewardedVideo();
    world.RunFrames(1);
    // Replaces the scene while the video is on screen. The click below succeeds only if the ad's
    // widgets are not part of the scene that was left.
    world.Scenes().LoadScene("Next");
    world.RunFrames(2);
    ASSERT_TRUE(driver.Click(kClose));
    EXPECT_EQ(reports, (std::vector<std::string>{"impression local", "closed early"}));
}

TEST(LocalAdsSettingsTest, EnvironmentChoosesTheModeAndBadValuesKeepTheDefaults) {
    // A null string stands for a variable that is not set, which gives the default without logging
    // an error.
    struct Case {
        const char* fill;
        const char* seconds;
        LocalAdsFill wantFill;
        double wantSeconds;
        bool logged;
    };
    // Values must match exactly: "NOFILL" is not "nofill", and "5s" is not read as 5. A refused
    // value falls back to the default, Fill or 5 s, and is logged.
    const Case cases[] = {
        {"nofill", "2.5", LocalAdsFill::NoFill, 2.5, false}, {"fail", nullptr, LocalAdsFill::Fail, 5.0, false},
        {"fill", "30", LocalAdsFill::Fill, 30.0, false},     {"NOFILL", nullptr, LocalAdsFill::Fill, 5.0, true},
        {nullptr, "-3", LocalAdsFill::Fill, 5.0, true},      {nullptr, "5s", LocalAdsFill::Fill, 5.0, true},
        {nullptr, "1e9", LocalAdsFill::Fill, 5.0, true},
    };
    for (const Case& c : cases) {
        // One capture per row, so an error logged for an earlier row does not count for this one.
        LogCapture log;
        c.fill ? setenv("BATON_ADS_FILL", c.fill, 1) : unsetenv("BATON_ADS_FILL");
        c.seconds ? setenv("BATON_ADS_VIDEO_SECONDS", c.seconds, 1) : unsetenv("BATON_ADS_VIDEO_SECONDS");
        const LocalAdsSettings settings = LocalAdsSettings::FromEnvironment();
        EXPECT_EQ(settings.fill, c.wantFill) << (c.fill ? c.fill : "-");
        EXPECT_EQ(settings.videoSeconds, c.wantSeconds) << (c.seconds ? c.seconds : "-");
        EXPECT_EQ(log.Contains(log::Level::Error, "BATON_ADS_"), c.logged) << (c.fill ? c.fill : "-");
    }
    // The environment belongs to the whole process, so the last row's values would otherwise reach
    // later tests.
    unsetenv("BATON_ADS_FILL");
    unsetenv("BATON_ADS_VIDEO_SECONDS");
}

}  // namespace
}  // namespace engine
