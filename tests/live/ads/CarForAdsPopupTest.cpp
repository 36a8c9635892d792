// The car-for-ads offer end to end through the ads controller and the local ads network: videos
// watched and counted, the claim, a refused claim, no fill and failing videos, and a menu loaded
// again and again.
#include "live/ads/CarForAdsPopup.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/AnalyticsHelper.h"
#include "data/CarIconsSO.h"
#include "data/NameConfigSO.h"
#include "live/ads/AdsController.h"
#include "live/ads/CarForAdsPopupBuilder.h"
#include "live/ads/IRewardedShow.h"
#include "menus/framework/WindowManager.h"
#include "platform/ads/LocalAdsNetwork.h"
#include "platform/core/ApplicationPause.h"
#include "platform/services/AdsService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/MemoryAnalyticsSink.h"
#include "platform/ui/Button.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {
namespace {

constexpr const char* kPrizeCar = "Hornet";
constexpr const char* kPopup = "Root/Ads/CarForAds";
// The video is drawn under its own root, outside the menu's, so its paths do not start with
// "Root".
constexpr const char* kCloseVideo = "LocalAd/Backdrop/Close";
constexpr const char* kVideoCountdown = "LocalAd/Backdrop/Countdown";

class CarForAdsPopupTest : public MenuTest {
protected:
    CarForAdsPopupTest() {
        // The controller keeps static state that outlives a test's world, so it is reset both
        // before and after each test.
        AdsController::ResetForTests();
        engine::AnalyticsService::SetSink(analytics);
    }
    ~CarForAdsPopupTest() override {
        // The body of a destructor runs before the base class is destroyed, so the network is
        // removed while the test world still exists.
        engine::AdsService::SetNetwork(nullptr);
        engine::AnalyticsService::ResetSink();
        AdsController::ResetForTests();
    }

    void InstallNetwork(engine::LocalAdsFill fill = engine::LocalAdsFill::Fill) {
        engine::LocalAdsSettings settings;
        settings.fill = fill;
        engine::AdsService::SetNetwork(std::make_unique<engine::LocalAdsNetwork>(settings));
    }
    /// The ads services, the popup in a popup manager, a video loaded (unless the network has no
    /// fill or fails).
    CarForAdsPopup& Build(engine::LocalAdsFill fill = engine::LocalAdsFill::Fill) {
        // The network is installed before the controller is created, so the controller starts with
        // the fill behaviour the test chose.
        InstallNetwork(fill);
        engine::GameObject* services = world.Scene().CreateObject("Services");
        services->AddComponent<AnalyticsHelper>();
        services->AddComponent<AdsController>();
        CarForAdsPopup& popup = BuildCarForAdsPopup(Area("Ads"), icons, names, kPrizeCar);
        popups = world.Scene().CreateObject("Popups")->AddComponent<WindowManager>();
        popups->Register(WindowID::CarForAds, popup);
        // The popup has to be registered before Init; the two seconds that follow let the ads
        // start up and the first video load.
        popups->Init({});
        world.RunFor(2.0);
        return popup;
    }
    /// Opens a video with the watch button and closes it.
    void WatchOne() {
        ASSERT_TRUE(driver.Click(std::string(kPopup) + "/Panel/Watch"));
        // The video needs a frame to appear before its close button can be clicked.
        world.RunFrames(1);
        ASSERT_TRUE(driver.Click(kCloseVideo));
        world.RunFor(1.5);  // the next video loads
    }
    int Count(const std::string& event) const {
        const auto names = analytics->Names();
        return static_cast<int>(std::count(names.begin(), names.end(), event));
    }

    CarIconsSO icons;
    NameConfigSO names;
    WindowManager* popups = nullptr;
    std::shared_ptr<engine::MemoryAnalyticsSink> analytics = std::make_shared<engine::MemoryAnalyticsSink>();
};

TEST_F(CarForAdsPopupTest, ThirdClosedVideoTurnsWatchIntoClaimAndTheCountRunsOn) {
    LoadProfile();
    Build();
    EXPECT_TRUE(AdsController::IsAdInitialized());
    EXPECT_TRUE(log.Contains("Ads initialization complete."));
    ASSERT_TRUE(driver.Click(std::string(kPopup) + "/Open"));
    world.RunFrames(1);
    EXPECT_EQ(driver.Text(std::string(kPopup) + "/Panel/Counter"), "0/3");
    // Two of three videos show on the open button's counter as well, and neither the claim nor the
    // attention mark is offered yet.
    for (int i = 0; i < 2; ++i) WatchOne();
    EXPECT_EQ(driver.Text(std::string(kPopup) + "/Open/Counter"), "2/3");
    EXPECT_TRUE(driver.IsVisible(std::string(kPopup) + "/Panel/Watch"));
    EXPECT_FALSE(driver.IsVisible(std::string(kPopup) + "/Open/Attention"));

    WatchOne();
    EXPECT_EQ(driver.Text(std::string(kPopup) + "/Panel/Counter"), "3/3");
    EXPECT_FALSE(driver.IsVisible(std::string(kPopup) + "/Panel/Watch"));
    EXPECT_TRUE(driver.IsVisible(std::string(kPopup) + "/Panel/Claim"));
    EXPECT_TRUE(driver.IsVisible(std::string(kPopup) + "/Open/Attention"));
    EXPECT_EQ(StoredProfile()->adsWatchedCount, 3);
    EXPECT_EQ(Count("AdsToCar"), 3);
    EXPECT_EQ(Count("ad_impression"), 3);

    // Any closed video counts, whatever asked for it; kinds with a reward tell their listeners.
    std::vector<RewardedType> shown;
    // Subscribed after the three popup videos, so the list can hold only what the next video
    // reports.
    auto sub = IRewardedShow::OnRewardedShow.Subscribe([&](RewardedType type) { shown.push_back(type); });
    AdsController::Instance()->ShowRewardedAd(RewardedType::Boost);
    world.RunFrames(1);
    ASSERT_TRUE(driver.Click(kCloseVideo));
    // The count is not capped at the goal of 3, and this video was requested for a boost, not by
    // the popup.
    EXPECT_EQ(driver.Text(std::string(kPopup) + "/Panel/Counter"), "4/3");
    EXPECT_EQ(shown, std::vector<RewardedType>{RewardedType::Boost});
    EXPECT_EQ(Count("Boost"), 1);
}

TEST_F(CarForAdsPopupTest, TheApplicationGoingToTheBackgroundFreezesTheVideo) {
    LoadProfile();
    Build();
    ASSERT_TRUE(driver.Click(std::string(kPopup) + "/Open"));
    world.RunFrames(1);
    ASSERT_TRUE(driver.Click(std::string(kPopup) + "/Panel/Watch"));
    world.RunFor(2.0);
    // Taken in the middle of the countdown, so a running clock would change the text.
    const std::string before = driver.Text(kVideoCountdown);
    engine::ApplicationPause().Invoke(true);
    // Ten seconds are more than the video still needs, since five are enough after resuming. An
    // unchanged text therefore means that time really stood still.
    world.RunFor(10.0);
    EXPECT_EQ(driver.Text(kVideoCountdown), before);
    engine::ApplicationPause().Invoke(false);
    world.RunFor(5.0);
    EXPECT_EQ(driver.Text(kVideoCountdown), "Reward earned");
}

TEST_F(CarForAdsPopupTest, ClaimGivesTheCarOnceAndTheNextStartWiresNothing) {
    // Writes the count straight into the live profile, so the popup starts at its goal and offers
    // the claim without any video being watched.
    LoadProfile().adsWatchedCount = 3;
    Build();
    ASSERT_TRUE(driver.Click(std::string(kPopup) + "/Open"));
    world.RunFrames(1);
    ASSERT_TRUE(driver.Click(std::string(kPopup) + "/Panel/Claim"));
    world.RunFrames(1);
    auto stored = StoredProfile();
    ASSERT_EQ(stored->cars.size(), 1u);
    EXPECT_EQ(stored->cars[0].id, kPrizeCar);
    EXPECT_TRUE(stored->adsToCarClaimed);
    // The claim closes the panel, hides the open button and leaves the manager without a current
    // window.
    EXPECT_FALSE(driver.IsVisible(std::string(kPopup) + "/Panel"));
    EXPECT_FALSE(driver.IsVisible(std::string(kPopup) + "/Open"));
    EXPECT_EQ(popups->CurrentWindow(), nullptr);

    // The next menu start: the open button stays hidden and a closed video is not counted.
    LoadProfile();
    // A second popup under another root plays the part of the next menu start. It reads the
    // claimed flag from the profile and must keep its open button hidden.
    CarForAdsPopup& again = BuildCarForAdsPopup(Area("Again"), icons, names, kPrizeCar);
    WindowManager& next = *world.Scene().CreateObject("NextPopups")->AddComponent<WindowManager>();
    next.Register(WindowID::CarForAds, again);
    next.Init({});
    world.RunFrames(1);
    EXPECT_FALSE(driver.IsVisible("Root/Again/CarForAds/Open"));
    const int before = PlayerSave::Instance()->adsWatchedCount;
    // Destroy takes effect with the following frame. After that only the new popup could react to
    // a closed video, so an unchanged count speaks for it alone.
    world.Scene().Destroy(&driver.Find(kPopup)->GetGameObject());  // the old menu is gone
    world.RunFrames(1);
    AdsController::Instance()->ShowRewardedAd(RewardedType::Investor);
    world.RunFrames(1);
    ASSERT_TRUE(driver.Click(kCloseVideo));
    EXPECT_EQ(PlayerSave::Instance()->adsWatchedCount, before);
}

TEST_F(CarForAdsPopupTest, ClaimOfAnOwnedCarIsRefusedAndTheOfferStays) {
    PlayerSave& profile = LoadProfile();
    // Any count from 3 upwards offers the claim, so 5 gets past that check and leaves the owned
    // car as the only reason to refuse.
    profile.adsWatchedCount = 5;
    CarSave owned;
    owned.id = kPrizeCar;
    profile.cars.push_back(owned);
    Build();
    ASSERT_TRUE(driver.Click(std::string(kPopup) + "/Open"));
    world.RunFrames(1);
    ASSERT_TRUE(driver.Click(std::string(kPopup) + "/Panel/Claim"));
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Player already have car: (Hornet)"));
    EXPECT_EQ(PlayerSave::Instance()->cars.size(), 1u);
    // The flag stays unset after a refusal, so the offer is not used up, and the panel remains
    // open.
    EXPECT_FALSE(PlayerSave::Instance()->adsToCarClaimed);
    EXPECT_TRUE(driver.IsVisible(std::string(kPopup) + "/Panel"));
}

// Reuses the fixture for two networks: one that never supplies a video and one whose video loads
// but fails when shown.
class CarForAdsWithoutVideoTest : public CarForAdsPopupTest,
                                  public ::testing::WithParamInterface<engine::LocalAdsFill> {};

TEST_P(CarForAdsWithoutVideoTest, NoFillOrAFailingVideoCountsNothing) {
    const engine::LocalAdsFill fill = GetParam();
    LoadProfile();
    Build(fill);
    ASSERT_TRUE(driver.Click(std::string(kPopup) + "/Open"));
    world.RunFrames(1);
    const auto* watch = driver.Find<engine::ui::Button>(std::string(kPopup) + "/Panel/Watch");
    EXPECT_EQ(watch->Interactable(), fill == engine::LocalAdsFill::Fail);  // a failing video still loads
    // Goes to the controller directly, because without a loaded video the watch button is disabled
    // and could not ask for one.
    AdsController::Instance()->ShowRewardedAd(RewardedType::AdsToCar);
    world.RunFor(10.0);
    // No video may be on screen in either case, and ten seconds later nothing has been counted or
    // reported.
    EXPECT_EQ(driver.Find(kCloseVideo), nullptr);
    EXPECT_EQ(PlayerSave::Instance()->adsWatchedCount, 0);
    EXPECT_EQ(Count("AdsToCar"), 0);
}

INSTANTIATE_TEST_SUITE_P(Networks, CarForAdsWithoutVideoTest,
                         ::testing::Values(engine::LocalAdsFill::NoFill, engine::LocalAdsFill::Fail));

// The menu scene builds its ads controller and popup each time it loads; one closed video after
// three loads still counts once.
TEST_F(CarForAdsPopupTest, MenuLoadedThreeTimesCountsAVideoOnce) {
    LoadProfile();
    InstallNetwork();
    // The scene's builder runs on each load and captures the fixture for its icons and names. The
    // canvas belongs to the scene being loaded, not to the fixture, so each load gets a new popup
    // and a new controller component.
    world.Scenes().RegisterScene("Menu", [this](engine::Scene& scene) {
        scene.CreateObject("Ads")->AddComponent<AdsController>();
        auto& canvas = engine::ui::CreateCanvas(scene, "MenuCanvas");
        CarForAdsPopup& popup = BuildCarForAdsPopup(canvas, icons, names, kPrizeCar);
        auto& manager = *scene.CreateObject("Popups")->AddComponent<WindowManager>();
        manager.Register(WindowID::CarForAds, popup);
        manager.Init({});
    });
    for (int i = 0; i < 3; ++i) {
        world.Scenes().LoadScene("Menu");
        world.RunFor(2.0);
    }
    // Three loads created three controllers, yet one is left, so a request for a video reaches a
    // single one.
    EXPECT_EQ(world.Scenes().FindObjectsOfType<AdsController>().size(), 1u);
    AdsController::Instance()->ShowRewardedAd(RewardedType::AdsToCar);
    world.RunFrames(1);
    ASSERT_TRUE(driver.Click(kCloseVideo));
    // A popup or controller left listening from an earlier load would count the same video again,
    // giving up to 3 instead of 1.
    EXPECT_EQ(PlayerSave::Instance()->adsWatchedCount, 1);
    EXPECT_EQ(driver.Text("MenuCanvas/CarForAds/Open/Counter"), "1/3");
}

}  // namespace
}  // namespace baton::test
