#pragma once
// The purchase path of the menu built into a headless menu world, over the real services: the
// purchase service with a local store whose ledger lies in the world's data folder, the store's
// dialog, a purchase controller with a small prize table and one buy button per product under
// Root/Shop/<productId>/Buy. Analytics go to a memory sink.
#include <filesystem>
#include <memory>
#include <string>

#include "data/PlayerSave.h"
#include "live/iap/BuyButton.h"
#include "live/iap/IAPController.h"
#include "platform/core/DataDir.h"
#include "platform/core/GameObject.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/LocalStore.h"
#include "platform/services/MemoryAnalyticsSink.h"
#include "platform/services/PurchaseListener.h"
#include "platform/services/PurchaseService.h"
#include "platform/services/ui/LocalStoreDialog.h"
#include "platform/services/ui/PurchaseButton.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {

inline constexpr const char* kTestProducts = R"({"products": [
    {"id": "money", "type": 0, "title": "Money", "price": 1.99, "localizedPriceString": "$1.99", "isoCurrencyCode": "USD"},
    {"id": "dp", "type": 0, "title": "DP", "price": 0.99, "localizedPriceString": "$0.99", "isoCurrencyCode": "USD"},
    {"id": "car", "type": 1, "title": "Car", "price": 4.99, "localizedPriceString": "$4.99", "isoCurrencyCode": "USD"},
    {"id": "boost", "type": 0, "title": "Boost", "price": 2.99, "localizedPriceString": "$2.99", "isoCurrencyCode": "USD"},
    {"id": "noprize", "type": 0, "title": "?", "price": 0.5, "localizedPriceString": "$0.50", "isoCurrencyCode": "USD"}]})";

inline MintBattlePrize Grant(MintBattlePrize::PrizeType type, int bp = 0, int dp = 0, std::string car = {}) {
    MintBattlePrize p;
    p.prizeType = type;
    p.bpPrize = bp;
    p.dpPrize = dp;
    p.prizeCarId = std::move(car);
    return p;
}

class PurchaseFixture : public MenuTest {
protected:
    PurchaseFixture() {
        engine::AnalyticsService::SetSink(analytics);
        LoadProfile();
        Start();
        engine::LocalStoreDialog::Create(world.Scene());
        controller = world.Scene().CreateObject("Purchases")->AddComponent<IAPController>();
        using Type = MintBattlePrize::PrizeType;
        controller->prizes.Add("money", Grant(Type::Currency, 50000));
        controller->prizes.Add("dp", Grant(Type::Currency, 0, 100));
        controller->prizes.Add("car", Grant(Type::Car, 0, 0, "Hornet"));
        controller->prizes.Add("boost", Grant(Type::X2Boost));
        engine::ui::Widget& shop = Area("Shop");
        float y = 0;
        for (const char* id : {"money", "dp", "car", "boost", "noprize"}) {
            controller->Listen(CreateBuyButton(Area(id, &shop), id, {0, y}, {200, 60}, {0, 0}));
            y += 80;
        }
    }
    ~PurchaseFixture() override {
        engine::PurchaseService::Shutdown();
        engine::AnalyticsService::ResetSink();
    }

    /// One start of the game's store over the same ledger (the catalogue of kTestProducts unless
    /// given); the store's purchases waiting for confirmation are delivered from here on.
    engine::LocalStore& Start(engine::LocalStoreOutcome outcome = engine::LocalStoreOutcome::Complete,
                              const char* catalogue = kTestProducts) {
        auto store = std::make_unique<engine::LocalStore>(engine::LocalStoreSettings{outcome, Ledger()});
        store_ = store.get();
        engine::PurchaseService::Initialize(engine::ProductCatalogue::FromJson(catalogue, "test"), std::move(store));
        return *store_;
    }
    /// The purchase listener of a starting menu: switched on by the controller at the first frame.
    void AddListener() {
        engine::GameObject* object = world.Scene().CreateObject("PurchaseListener");
        object->SetActive(false);
        controller->listener = object->AddComponent<engine::PurchaseListener>();
        world.RunFrames(2);
    }
    /// Clicks the product's buy button and answers the store's dialog.
    void Buy(const std::string& productId, bool confirm = true) { BuyAt("Root/Shop/" + productId + "/Buy", confirm); }
    /// Clicks the buy button at `path` and answers the store's dialog.
    void BuyAt(const std::string& path, bool confirm = true) {
        ASSERT_TRUE(driver.Click(path));
        ASSERT_TRUE(driver.IsVisible("StoreDialog/Panel/Box"));
        ASSERT_TRUE(driver.Click(confirm ? "StoreDialog/Panel/Box/Buy" : "StoreDialog/Panel/Box/Cancel"));
    }
    std::filesystem::path Ledger() const { return engine::DataDir() / engine::LocalStore::kLedgerFileName; }
    std::size_t Unconfirmed() const { return engine::LocalStoreLedger(Ledger()).Unconfirmed().size(); }

    std::shared_ptr<engine::MemoryAnalyticsSink> analytics = std::make_shared<engine::MemoryAnalyticsSink>();
    IAPController* controller = nullptr;
    engine::LocalStore* store_ = nullptr;
};

}  // namespace baton::test
