// The sale popup and the car-for-ads popup in the real menu, in a real window under Xvfb: the
// sale reached its second level through the chore reports, and two videos of the local ads
// network watched and closed from the car-for-ads popup. Pictures of both popups (and of the
// video) are kept in build/artifacts.
//
// The outer test re-runs this binary under xvfb-run; the inner one (which needs the display)
// does the work and is skipped when run on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/PlayerSave.h"
#include "live/DailyChoresPopup.h"
#include "live/ads/AdsController.h"
#include "live/sale/SalePopupWindow.h"
#include "platform/services/AdsService.h"
#include "platform/ui/UiDriver.h"
#include "tests/app/menu/MenuInWindow.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

fs::path ShotDir() { return fs::path(BATON_TEST_BINARY_DIR) / "live-offer-screenshots"; }
constexpr const char* kShots[] = {"SalePopup.png", "LocalAd.png", "CarForAds.png"};

class OffersPath {
public:
    OffersPath() : menu(ShotDir()) {}

    bool Click(const std::string& path) {
        const bool clicked = ui.Click(path);
        menu.Run(3);
        return clicked;
    }
    SalePopupWindow& Sale() {
        return *menu.scenes.ActiveScene()->Find("Menu/SalePopup")->GetComponent<SalePopupWindow>();
    }

    test::MenuInWindow menu;
    engine::ui::UiDriver ui;
};

// Six of the ten sale chores done through the chore reports (the flags, airborne and drift
// chores up to their middle targets): 0.6 of them, the second sale level.
void SaleAtLevelTwo(OffersPath& p) {
    ASSERT_EQ(PlayerSave::Instance()->saleChoresContainer->chores.size(), 10u);
    DailyChoresPopup::ChorePerformed(DailyChoresTypes::CollectFlags, 15);
    DailyChoresPopup::ChorePerformed(DailyChoresTypes::TotalAirborne, 200);
    DailyChoresPopup::ChorePerformed(DailyChoresTypes::Drift, 1000);
    EXPECT_EQ(p.Sale().saleState, 2);
    EXPECT_TRUE(p.ui.IsVisible("Menu/Lobby/Panel/Sale/Attention"));
    ASSERT_TRUE(p.Click("Menu/Lobby/Panel/Sale"));
    EXPECT_TRUE(p.ui.IsVisible("Menu/SalePopup/Panel/Offer2/Buy"));
    EXPECT_FALSE(p.ui.IsVisible("Menu/SalePopup/Panel/Offer1/Buy"));
    p.menu.Run(10, kShots[0]);
    ASSERT_TRUE(p.Click("Menu/SalePopup/Panel/Close"));
}

void WatchAVideo(OffersPath& p, const char* shot) {
    ASSERT_TRUE(p.menu.RunUntil([] { return engine::AdsService::IsRewardedVideoAvailable(); }));
    ASSERT_TRUE(p.Click("Menu/CarForAds/Panel/Watch"));
    ASSERT_TRUE(p.ui.IsVisible("LocalAd/Backdrop/Close"));
    p.menu.Run(90, shot);  // a second and a half of the video
    ASSERT_TRUE(p.Click("LocalAd/Backdrop/Close"));
}

void TwoVideosWatched(OffersPath& p) {
    ASSERT_TRUE(p.menu.RunUntil([] { return AdsController::IsAdInitialized(); }));
    ASSERT_TRUE(p.Click("Menu/Lobby/Panel/CarForAds"));
    EXPECT_EQ(p.ui.Text("Menu/CarForAds/Panel/Counter"), "0/3");
    WatchAVideo(p, kShots[1]);
    WatchAVideo(p, nullptr);
    EXPECT_EQ(p.ui.Text("Menu/CarForAds/Panel/Counter"), "2/3");
    EXPECT_EQ(p.ui.Text("Menu/Lobby/Panel/CarForAds/Counter"), "2/3");
    EXPECT_EQ(PlayerSave::Instance()->adsWatchedCount, 2);
    ASSERT_TRUE(p.menu.RunUntil([] { return engine::AdsService::IsRewardedVideoAvailable(); }));  // watch usable
    p.menu.Run(10, kShots[2]);
}

TEST(LiveOffersInWindow, InnerInAWindow) {
    if (!test::InXvfbChild()) GTEST_SKIP() << "run by LiveOffersInWindow.UnderXvfb";
    OffersPath p;
    ASSERT_TRUE(p.menu.Ok());
    p.menu.Run(30);
    ASSERT_TRUE(p.Click("Menu/FirstCar/Panel/Select"));
    SaleAtLevelTwo(p);
    TwoVideosWatched(p);
    PlayerSave::ResetInstance();
}

TEST(LiveOffersInWindow, UnderXvfb) {
    if (!test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    fs::remove_all(ShotDir());
    ASSERT_EQ(test::RunUnderXvfb("LiveOffersInWindow.InnerInAWindow"), 0);
    test::KeepLitShots(ShotDir(), {std::begin(kShots), std::end(kShots)});
}

}  // namespace
}  // namespace baton
