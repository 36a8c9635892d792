#pragma once
// A car shop on a headless menu canvas over a small catalogue: A (2500), B (1234),
// C (800), X (500, never offered) and N (no price). Its list entries, buttons and
// dialogs are plain widgets, so the tests click them by path under "Root/Shop".
#include <string>
#include <utility>
#include <vector>

#include "data/CarConfigSO.h"
#include "data/CarCostsSO.h"
#include "data/NameConfigSO.h"
#include "menus/CarSelectButton.h"
#include "menus/CarShopWindow.h"
#include "menus/ModalDialogBuilders.h"
#include "menus/framework/WindowManager.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/MemoryAnalyticsSink.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {

class ShopTest : public MenuTest {
protected:
    ShopTest() {
        const std::pair<const char*, int> cars[] = {{"A", 2500}, {"B", 1234}, {"C", 800}, {"X", 500}, {"N", 0}};
        for (const auto& [id, price] : cars) {
            CarConfig c;
            c.id = id;
            configs.carConfigs.push_back(c);
            if (price > 0) costs.costs.Add(id, price);
            names.nameConfigs.Add(id, std::string("Car ") + id);
        }
        engine::AnalyticsService::SetSink(events);
    }
    ~ShopTest() override { engine::AnalyticsService::ResetSink(); }

    /// Builds the shop (lease dialog with `leaseVariants` buttons), initialises it in a manager
    /// and opens it, for a profile with `money` soft money owning `owned`.
    CarShopWindow& OpenShop(int money, const std::vector<std::string>& owned = {}, int leaseVariants = 1) {
        PlayerSave& p = LoadProfile();
        p.SetSoftMoney(money);
        for (const std::string& id : owned) p.cars.push_back(Owned(id));
        EXPECT_TRUE(p.SavePlayer());
        engine::ui::Widget& root = Area("Shop");
        shop = root.GetGameObject().AddComponent<CarShopWindow>();
        engine::ui::Widget& panel = Area("Panel", &root);
        shop->mainPanel = &panel.GetGameObject();
        shop->carConfigSo = &configs;
        shop->carCostsSo = &costs;
        shop->nameConfigSo = &names;
        shop->negativeFilters = {"X"};
        shop->content = &Area("List", &panel);
        shop->selectButtonBlueprint = [](engine::ui::Widget& parent) -> CarSelectButton& {
            auto& b = engine::ui::Create<CarSelectButton>(parent, "Entry");
            b.selectbutton = &engine::ui::CreateButton(b, "Select", "");
            return b;
        };
        shop->buyButton = &engine::ui::CreateButton(panel, "Buy", "");
        shop->buyButton->SetRect({0, 600}, {200, 60});
        shop->buyButtonText = shop->buyButton->Caption();
        shop->leaseButton = &engine::ui::CreateButton(panel, "Lease", "");
        shop->leaseButton->SetRect({300, 600}, {200, 60});
        BuildBinaryDialog(root, shop->buyConfirmModal, "BuyDialog");
        BuildIntDialog(root, shop->leaseConfirmModal, "LeaseDialog",
                       std::vector<std::string>(static_cast<std::size_t>(leaseVariants), "Lease"));
        manager = root.GetGameObject().AddComponent<WindowManager>();
        manager->Register(WindowID::CarShop, *shop);
        manager->Init({});
        manager->Open(WindowID::CarShop, true);
        return *shop;
    }

    static CarSave Owned(const std::string& id) {
        CarSave c;
        c.id = id;
        return c;
    }
    /// Ids of the cars the shop lists now, in list order.
    std::vector<std::string> Listed() const {
        std::vector<std::string> ids;
        for (const CarSelectButton* b : shop->selectButtons) ids.push_back(b->id);
        return ids;
    }

    CarConfigSO configs;
    CarCostsSO costs;
    NameConfigSO names;
    CarShopWindow* shop = nullptr;
    WindowManager* manager = nullptr;
    std::shared_ptr<engine::MemoryAnalyticsSink> events = std::make_shared<engine::MemoryAnalyticsSink>();
};

}  // namespace baton::test
