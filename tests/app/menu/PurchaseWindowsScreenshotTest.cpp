// The windows that sell through the store, in the game's menu in a real window under Xvfb: the
// shop (with a hard-money pack bought through the local store's own dialog), the special offer
// and the mints battle, each opened from its lobby button, their pictures kept in
// build/artifacts named after the window.
//
// The outer test re-runs this binary under xvfb-run; the inner one (which needs the display)
// does the work and is skipped when run on its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/PlayerSave.h"
#include "platform/render/Image.h"
#include "platform/services/PurchaseService.h"
#include "platform/ui/UiDriver.h"
#include "tests/app/menu/MenuInWindow.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

fs::path ShotDir() { return fs::path(BATON_TEST_BINARY_DIR) / "purchase-screenshots"; }
fs::path ArtifactDir() { return fs::path(BATON_TEST_BINARY_DIR) / "artifacts"; }
constexpr const char* kShots[] = {"IAPShop.png", "SpecialOffer.png", "MintsBattle.png"};

// Clicks a buy button and answers "Buy" in the local store's dialog.
void BuyThroughTheStore(test::MenuInWindow& frames, engine::ui::UiDriver& ui, const std::string& button,
                        const char* dialogShot = nullptr) {
    ASSERT_TRUE(ui.Click(button));
    frames.Run(10, dialogShot);
    ASSERT_TRUE(ui.Click("StoreDialog/Panel/Box/Buy"));
    frames.Run(2);
}

TEST(PurchaseWindowsScreenshot, InnerInAWindow) {
    if (!test::InXvfbChild()) GTEST_SKIP() << "run by PurchaseWindowsScreenshot.UnderXvfb";
    test::MenuInWindow frames(ShotDir());
    ASSERT_TRUE(frames.Ok());
    engine::ui::UiDriver ui;
    frames.Run(30);
    ASSERT_TRUE(ui.Click("Menu/FirstCar/Panel/Select"));
    frames.Run(30);
    auto player = PlayerSave::Instance();
    player->SetMints(30);  // the first prizes within reach, the rest not yet
    player->SavePlayer();

    ASSERT_TRUE(ui.Click("Menu/Lobby/Panel/Shop"));
    frames.Run(10);
    BuyThroughTheStore(frames, ui, "Menu/IAPShop/Panel/Products/dp_pack_small/Buy", "StoreDialog.png");
    frames.Run(20, kShots[0]);
    EXPECT_EQ(player->HardMoney(), 100);
    ASSERT_TRUE(ui.Click("Menu/IAPShop/Panel/Close"));
    frames.Run(2);

    ASSERT_TRUE(ui.Click("Menu/Lobby/Panel/SpecialOffer"));
    frames.Run(10);
    BuyThroughTheStore(frames, ui, "Menu/SpecialOffer/Panel/Steps/Step0/Cost/Buy");
    frames.Run(20, kShots[1]);
    EXPECT_EQ(player->specialOfferProgress, 1);
    ASSERT_TRUE(ui.Click("Menu/SpecialOffer/Panel/Close"));
    frames.Run(2);

    ASSERT_TRUE(ui.Click("Menu/Lobby/Panel/MintsBattle"));
    frames.Run(20, kShots[2]);
    engine::PurchaseService::Shutdown();
    PlayerSave::ResetInstance();
}

// A picture with something on it: many pixels far from the top-left one.
void ExpectDrawn(const fs::path& file) {
    auto img = engine::Image::Load(file);
    ASSERT_TRUE(img.has_value()) << file;
    auto ref = img->At(0, 0);
    int distinct = 0;
    for (int y = 0; y < img->height; y += 4) {
        for (int x = 0; x < img->width; x += 4) {
            auto p = img->At(x, y);
            distinct += std::abs(p[0] - ref[0]) + std::abs(p[1] - ref[1]) + std::abs(p[2] - ref[2]) > 60;
        }
    }
    EXPECT_GT(distinct, 2000) << file;
}

TEST(PurchaseWindowsScreenshot, UnderXvfb) {
    if (!test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    fs::remove_all(ShotDir());
    ASSERT_EQ(test::RunUnderXvfb("PurchaseWindowsScreenshot.InnerInAWindow"), 0);
    fs::create_directories(ArtifactDir());
    for (const char* shot : kShots) {
        ExpectDrawn(ShotDir() / shot);
        fs::copy_file(ShotDir() / shot, ArtifactDir() / shot, fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace baton
