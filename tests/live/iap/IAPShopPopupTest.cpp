/*
 * Checks that the shop popup shows products found both in the prize table and in the store's
 * catalogue, with the right grant and price texts, and that its openings reach analytics. Prize
 * tables come from JSON or from the fixture's controller, the catalogue from Start. BuildShop
 * joins them into a popup that the tests open by clicking a button, as a player would.
 */
#include "live/iap/IAPShopPopup.h"

#include "live/iap/IAPShopPopupBuilder.h"
#include "live/offers/PrizeTable.h"
#include "menus/framework/WindowManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/live/iap/PurchaseFixture.h"

namespace baton::test {
namespace {

class IAPShopPopupTest : public PurchaseFixture {
protected:
    /// The shop over `prizes` in a popup manager, opened from Root/OpenShop.
    void BuildShop(const SerializableDictionary<std::string, MintBattlePrize>& prizes) {
        IAPShopParts parts = BuildIAPShopPopup(canvas, prizes);
        auto& open = engine::ui::CreateButton(canvas, "OpenShop", "Shop");
        open.SetRect({600, 600}, {200, 60});
        // The button is handed to the popup before the manager registers and initialises it; the
        // tests have no other way to open the shop.
        parts.popup->openButtons = {&open};
        auto* popups = world.Scene().CreateObject("Popups")->AddComponent<WindowManager>();
        popups->Register(WindowID::IAPShop, *parts.popup);
        popups->Init({});
    }
};

TEST_F(IAPShopPopupTest, ABrokenPrizeTableIsLoggedAndTheShopShowsWhatIsValid) {
    // Entries are numbered from 0, so the log's entry 1 is dp. Entry 0 is the one that survives:
    // the others are skipped one by one without losing the table, including entry 3 with text for
    // an amount and entry 7, which is no object. Entry 4 repeats money with 1, and the 50000 read
    // first stays.
    const auto prizes = PrizeDictionaryFromJson(R"({"_keys": [
        {"_key": "money", "_value": {"prizeType": 0, "bpPrize": 50000}},
        {"_key": "dp", "_value": {"prizeType": 9, "dpPrize": 100}},
        {"_key": "car", "_value": {"prizeType": 1}},
        {"_key": "boost", "_value": {"prizeType": 2, "bpPrize": "lots"}},
        {"_key": "money", "_value": {"prizeType": 0, "bpPrize": 1}},
        {"_key": "noprize", "_value": {"prizeType": 0, "dpPrize": -5}},
        {"_key": "", "_value": {"prizeType": 0}},
        "junk"]})",
                                                "prizes");
    EXPECT_EQ(prizes.Count(), 1u);
    EXPECT_EQ(prizes["money"].bpPrize, 50000) << "the first of a key listed twice";
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Prize table prizes: entry 1 skipped: unknown prize type 9"));
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "entry 2 skipped: a car prize without a car"));
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "entry 5 skipped: a negative amount"));
    // Text that is not valid JSON gives an empty table and a log entry.
    EXPECT_EQ(PrizeDictionaryFromJson("{", "broken").Count(), 0u);
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "Prize table broken: no \"_keys\" list"));

    // The catalogue now lacks "dp" (broken entry), so only products valid in both tables show.
    Start(engine::LocalStoreOutcome::Complete, R"({"products": [
        {"id": "money", "type": 0, "price": 1.99, "localizedPriceString": "$1.99", "isoCurrencyCode": "USD"},
        {"id": "dp", "type": 0, "price": 0.99, "localizedPriceString": "", "isoCurrencyCode": "USD"}]})");
    auto withDp = prizes;
    // Puts dp back among the prizes, so its absence from the shop below can come only from the
    // catalogue.
    withDp.Add("dp", Grant(MintBattlePrize::PrizeType::Currency, 0, 100));
    BuildShop(withDp);
    ASSERT_TRUE(driver.Click("Root/OpenShop"));
    world.RunFrames(1);
    EXPECT_TRUE(driver.IsVisible("Root/IAPShop/Panel/Products/money/Buy"));
    EXPECT_EQ(driver.Find("Root/IAPShop/Panel/Products/dp"), nullptr);
    // The grant's dollar sign stands for soft money in the game; the caption checked next is the
    // real price from the catalogue.
    EXPECT_EQ(driver.Text("Root/IAPShop/Panel/Products/money/Grant"), "$ 50,000");
    EXPECT_EQ(driver.Find<engine::ui::Button>("Root/IAPShop/Panel/Products/money/Buy")->Caption()->Text(), "$1.99 USD");
}

TEST_F(IAPShopPopupTest, EveryOpeningOfTheShopIsReported) {
    BuildShop(controller->prizes);
    for (int i = 0; i < 2; ++i) {
        // Closing and opening again shows that the report belongs to the opening and not to the
        // building of the popup.
        ASSERT_TRUE(driver.Click("Root/OpenShop"));
        ASSERT_TRUE(driver.IsVisible("Root/IAPShop/Panel"));
        ASSERT_TRUE(driver.Click("Root/IAPShop/Panel/Close"));
    }
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"HardShopOpen", "HardShopOpen"}));
}

TEST(GrantTextTest, SaysWhatAPrizeGives) {
    using Type = MintBattlePrize::PrizeType;
    EXPECT_EQ(GrantText(Grant(Type::Currency, 50000)), "$ 50,000");
    // An amount of zero is left out, so 0 and 100 give no "$ 0 +" in front.
    EXPECT_EQ(GrantText(Grant(Type::Currency, 0, 100)), "100 DP");
    EXPECT_EQ(GrantText(Grant(Type::Currency, 5000, 20)), "$ 5,000 + 20 DP");
    EXPECT_EQ(GrantText(Grant(Type::X2Boost)), "x2 boost, 24 h");
}

}  // namespace
}  // namespace baton::test
