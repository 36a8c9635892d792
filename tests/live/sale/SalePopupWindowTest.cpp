// The sale popup: its chores made from the catalogue, progress from the chore reports, the four
// sale levels and what each shows, and closing after a purchase.
#include "live/sale/SalePopupWindow.h"

#include <string>
#include <vector>

#include "data/CarIconsSO.h"
#include "data/DailyChoresSO.h"
#include "data/NameConfigSO.h"
#include "live/DailyChoresPopup.h"
#include "live/iap/IAPController.h"
#include "live/sale/SaleChorePanel.h"
#include "live/sale/SalePopupBuilder.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/DataDir.h"
#include "platform/services/LocalStore.h"
#include "platform/services/PurchaseService.h"
#include "platform/services/ui/LocalStoreDialog.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {
namespace {

// The car on sale. The popup compares it with the cars in the profile, so a CarSave with this id
// ends the offer.
constexpr const char* kCar = "Nimbus";
constexpr const char* kRoot = "Root/Sale/SalePopup";

// A catalogue entry. The [count] mark in a description is replaced by progress and target in the
// row, as in "Collect <b>0/5</b> flags".
DailyChore Chore(DailyChoresTypes type, std::string description, int target) {
    DailyChore chore;
    chore.choreType = type;
    chore.description = std::move(description);
    chore.targetValue = target;
    return chore;
}

// A chore as the profile stores it, with its progress in value. It counts as done once value
// reaches the target: 10 of 10 is done, 9 of 10 is not.
DailyChoresSave SaleChore(DailyChoresTypes type, int target, int value) {
    DailyChoresSave chore;
    chore.choreType = type;
    chore.targetValue = target;
    chore.value = value;
    return chore;
}

class SalePopupTest : public MenuTest {
protected:
    // Two of the five entries are Login chores, which the sale leaves out. The stored chores are
    // therefore CollectFlags at index 0 and the Drift chores for 300 and 1000 at indexes 1 and 2.
    SalePopupTest() {
        catalogue.chores = {
            Chore(DailyChoresTypes::Login, "Start the game", 1),
            Chore(DailyChoresTypes::CollectFlags, "Collect [count] flags", 5),
            Chore(DailyChoresTypes::Drift, "Drift [count] points", 300),
            Chore(DailyChoresTypes::Login, "Come back [count] times", 3),
            Chore(DailyChoresTypes::Drift, "Drift [count] points", 1000),
        };
        // The offer's index is its sale level, so level 2 sells "sale_car_2" with the label
        // "-40%". The array holds four offers, which kSaleLevels must not exceed.
        for (int i = 0; i < SalePopupWindow::kSaleLevels; ++i) {
            offers[static_cast<std::size_t>(i)] = {"sale_car_" + std::to_string(i), "-" + std::to_string(20 * i) + "%"};
        }
    }

    /// The popup (and an empty window under the same manager) registered and initialised.
    SalePopupWindow& Build() {
        SalePopupParts parts = BuildSalePopup(Area("Sale"), catalogue, icons, names, kCar, offers);
        popups = world.Scene().CreateObject("Popups")->AddComponent<WindowManager>();
        popups->Register(WindowID::SalePopup, *parts.popup);
        other = world.Scene().CreateObject("Other")->AddComponent<Window>();
        popups->Register(WindowID::DailyChores, *other);
        popups->Init({});
        // A frame runs before the popup is handed back, so tests see it after its first update.
        world.RunFrames(1);
        return *parts.popup;
    }
    std::string Path(const std::string& tail) const { return std::string(kRoot) + "/" + tail; }
    // Refers straight into the live profile, so changes made through it are neither saved nor
    // drawn by themselves. The container is optional and must already hold a value, either from
    // Build or from an emplace in the test.
    std::vector<DailyChoresSave>& Chores() { return PlayerSave::Instance()->saleChoresContainer->chores; }

    DailyChoresSO catalogue;
    CarIconsSO icons;
    NameConfigSO names;
    std::array<SaleOffer, 4> offers;
    // Null until Build runs; SalePurchaseTest sets popups itself because it does not use Build.
    WindowManager* popups = nullptr;
    Window* other = nullptr;
};

TEST_F(SalePopupTest, ChoresAreEveryCatalogueChoreButLoginMadeOnceAndSaved) {
    LoadProfile();
    Build();
    // Reading the stored profile rather than the live one proves that building the popup also
    // saved the new chores.
    auto stored = StoredProfile();
    ASSERT_TRUE(stored->saleChoresContainer.has_value());
    const auto& chores = stored->saleChoresContainer->chores;
    ASSERT_EQ(chores.size(), 3u);
    EXPECT_EQ(chores[0].choreType, DailyChoresTypes::CollectFlags);
    EXPECT_EQ(chores[1].targetValue, 300);
    EXPECT_EQ(chores[2].targetValue, 1000);
    for (const DailyChoresSave& chore : chores) EXPECT_EQ(chore.value, 0);

    // One report reaches both Drift chores. 400 passes the first one's target of 300 and is kept
    // whole, not cut down to the target.
    DailyChoresPopup::ChorePerformed(DailyChoresTypes::Drift, 400);  // through the daily chores' report
    EXPECT_EQ(StoredProfile()->saleChoresContainer->chores[1].value, 400);
    EXPECT_EQ(StoredProfile()->saleChoresContainer->chores[2].value, 400);  // every chore of the kind
    EXPECT_EQ(driver.Text(Path("Panel/Chores/Row/Description")), "Collect <b>0/5</b> flags");
    // With this entry gone a fresh list would hold two chores, so the three found below can only
    // be the ones kept from before.
    catalogue.chores.pop_back();
    Build().UpdateAll();  // a later start keeps the chores and their progress
    EXPECT_EQ(Chores().size(), 3u);
    EXPECT_EQ(Chores()[2].value, 400);
}

// A container that exists but lists no chores is treated like a missing one; otherwise the popup
// would have nothing to count.
TEST_F(SalePopupTest, AnEmptyContainerIsMadeAfresh) {
    LoadProfile().saleChoresContainer.emplace();
    Build();
    EXPECT_EQ(StoredProfile()->saleChoresContainer->chores.size(), 3u);
}

TEST_F(SalePopupTest, ShareOfDoneChoresPicksTheLevelAndWhatItShows) {
    struct Case {
        int chores;
        int done;
        int level;
    };
    // The cases sit close to the limits. Of ten chores, 2 done (0.2) reach level 1 and 6 (0.6)
    // reach level 2, while 2 of 11 (0.18) stay at level 0. 10 of 11 (0.91) is still level 2, and
    // the top level is reached here with all chores done.
    const Case cases[] = {{10, 0, 0}, {10, 1, 0}, {10, 2, 1}, {10, 6, 2}, {10, 10, 3},
                          {11, 2, 0}, {11, 3, 1}, {11, 7, 2}, {11, 10, 2}};
    LoadProfile();
    SalePopupWindow& popup = Build();
    for (const Case& c : cases) {
        // The list is swapped behind the popup's back, so UpdateAll has to be called before
        // anything on screen matches it.
        Chores().clear();
        // Undone chores stand at 9 of 10, so a popup that added up points instead of finished
        // chores would show a fuller bar and fail.
        for (int i = 0; i < c.chores; ++i)
            Chores().push_back(SaleChore(DailyChoresTypes::Drift, 10, i < c.done ? 10 : 9));
        popup.UpdateAll();
        world.RunFrames(1);
        const std::string label = std::to_string(c.done) + " of " + std::to_string(c.chores);
        EXPECT_EQ(popup.saleState, c.level) << label;
        EXPECT_FLOAT_EQ(driver.Find<engine::ui::Image>(Path("Panel/Progress"))->FillAmount(),
                        static_cast<float>(c.done) / static_cast<float>(c.chores))
            << label;
        // The mark on the open button tells the player that a level above the starting one has
        // been reached.
        EXPECT_EQ(driver.IsVisible(Path("Open/Attention")), c.level > 0) << label;
        for (int i = 0; i < SalePopupWindow::kSaleLevels; ++i) {
            const std::string level = std::to_string(i);
            // Exactly one offer and one discount indicator may be active, so all four are checked,
            // including those that should have been switched off since the last case.
            EXPECT_EQ(popup.aipObjects[static_cast<std::size_t>(i)]->ActiveSelf(), i == c.level)
                << label << " offer " << level;
            EXPECT_EQ(popup.discountIndicators[static_cast<std::size_t>(i)]->ActiveSelf(), i == c.level) << label;
            // The red channel is enough to tell the current level's label (1) from the others (0).
            const auto color = driver.Find<engine::ui::Label>(Path("Panel/Levels/Level" + level + "/Text"))->GetColor();
            EXPECT_EQ(color.r, i == c.level ? 1.0f : 0.0f) << label << " label " << level;
        }
    }
}

TEST_F(SalePopupTest, RowsFollowTheChoresAndMarkTheDoneOnes) {
    LoadProfile();
    SalePopupWindow& popup = Build();
    // Progress past the target is shown as it is, 7/5, and still marks the row as done.
    DailyChoresPopup::ChorePerformed(DailyChoresTypes::CollectFlags, 7);
    const auto& rows = popup.choresContent->GetTransform().Children();
    ASSERT_EQ(rows.size(), 3u);  // redrawn, not appended
    const std::string first = "Root/Sale/SalePopup/Panel/Chores/Row";
    EXPECT_EQ(driver.Text(first + "/Description"), "Collect <b>7/5</b> flags");
    // Rows keep the order of the chores: row 0 is CollectFlags with 7 of 5, row 1 is the Drift
    // chore still at 0 of 300.
    EXPECT_TRUE(rows[0]->GetGameObject().GetComponent<SaleChorePanel>()->completedGo->ActiveSelf());
    EXPECT_FALSE(rows[1]->GetGameObject().GetComponent<SaleChorePanel>()->completedGo->ActiveSelf());
}

TEST_F(SalePopupTest, APurchaseClosesThePopupOnlyWhenItIsOnTop) {
    LoadProfile();
    Build();
    ASSERT_TRUE(driver.Click(Path("Open")));
    ASSERT_TRUE(driver.IsVisible(Path("Panel")));
    CarSave car;
    car.id = kCar;
    // No store runs in this test, so the car is added by hand, and before the event, so that the
    // popup already finds it owned when it hears of the purchase.
    PlayerSave::Instance()->cars.push_back(car);  // what the car's product grants
    IAPController::OnBuyComplete.Invoke();
    world.RunFrames(1);
    EXPECT_FALSE(driver.IsVisible(Path("Panel")));
    EXPECT_EQ(popups->CurrentWindow(), nullptr);
    EXPECT_FALSE(driver.IsVisible(Path("Open")));  // the offer is over

    // The popup is opened through the manager because its own button is hidden by now. With the
    // daily chores on top, a finished purchase must not close a window that belongs to something
    // else.
    popups->Open(WindowID::SalePopup, true);
    popups->Open(WindowID::DailyChores, true);  // another popup over it
    IAPController::OnBuyComplete.Invoke();
    EXPECT_EQ(popups->CurrentWindow(), other);
}

// No purchase event is raised here: the popup has to find the owned car by itself while it is
// being set up.
TEST_F(SalePopupTest, OwningTheCarHidesTheOpenButtonOnEveryStart) {
    CarSave car;
    car.id = kCar;
    LoadProfile().cars.push_back(car);
    Build();
    EXPECT_FALSE(driver.IsVisible(Path("Open")));
}

// The level's offer bought through the real purchase service and the local store's own dialog.
class SalePurchaseTest : public SalePopupTest, public ::testing::WithParamInterface<engine::LocalStoreOutcome> {
protected:
    // The store knows one product, the offer of level 2, so the test has to bring the sale to that
    // level before it can buy.
    static constexpr const char* kProducts = R"({"products": [
        {"id": "sale_car_2", "type": 1, "title": "Nimbus", "price": 5.99, "localizedPriceString": "$5.99",
         "isoCurrencyCode": "USD"}]})";

    // The purchase service is global. A derived destructor's body runs before the base members are
    // destroyed, so the service is shut down while the test world still exists.
    ~SalePurchaseTest() override { engine::PurchaseService::Shutdown(); }

    // Sets up the shop side: the service with a store that ends purchases with the given outcome,
    // the dialog the player answers, and the controller that turns the product into the car. It
    // must run before a test uses controller, which is null until then.
    void StartStore(engine::LocalStoreOutcome outcome) {
        auto store = std::make_unique<engine::LocalStore>(
            engine::LocalStoreSettings{outcome, engine::DataDir() / engine::LocalStore::kLedgerFileName});
        engine::PurchaseService::Initialize(engine::ProductCatalogue::FromJson(kProducts, "test"), std::move(store));
        engine::LocalStoreDialog::Create(world.Scene());
        controller = world.Scene().CreateObject("Purchases")->AddComponent<IAPController>();
        MintBattlePrize car;
        car.prizeType = MintBattlePrize::PrizeType::Car;
        car.prizeCarId = kCar;
        // Links the product id to its prize. The id has to match both the product list and the
        // offer of level 2.
        controller->prizes.Add("sale_car_2", car);
    }

    IAPController* controller = nullptr;
};

TEST_P(SalePurchaseTest, OnlyACompletedPurchaseGivesTheCarAndEndsTheOffer) {
    const engine::LocalStoreOutcome outcome = GetParam();
    LoadProfile().saleChoresContainer.emplace();
    // Six of ten chores done give a share of 0.6, which is level 2. As the list is not empty, the
    // popup keeps it instead of making chores from the catalogue.
    for (int i = 0; i < 10; ++i) Chores().push_back(SaleChore(DailyChoresTypes::Drift, 10, i < 6 ? 10 : 0));
    PlayerSave::Instance()->SavePlayer();
    StartStore(outcome);
    // Built by hand rather than with Build, because the purchase buttons have to be handed to the
    // controller.
    SalePopupParts parts = BuildSalePopup(Area("Sale"), catalogue, icons, names, kCar, offers);
    for (engine::PurchaseButton* button : parts.purchaseButtons) controller->Listen(*button);
    popups = world.Scene().CreateObject("Popups")->AddComponent<WindowManager>();
    popups->Register(WindowID::SalePopup, *parts.popup);
    popups->Init({});
    world.RunFrames(2);
    ASSERT_EQ(parts.popup->saleState, 2);
    ASSERT_TRUE(driver.Click(Path("Open")));
    world.RunFrames(1);
    // The price comes from the store's product: its localized price string followed by the
    // currency code.
    EXPECT_EQ(driver.Text(Path("Panel/Offer2/Buy")), "$5.99 USD");
    ASSERT_TRUE(driver.Click(Path("Panel/Offer2/Buy")));
    // The player agrees in the dialog for all four outcomes; what differs is how the store ends
    // the purchase.
    ASSERT_TRUE(driver.Click("StoreDialog/Panel/Box/Buy"));
    world.RunFrames(2);

    // Pending counts as not bought, just like a failure or a cancel: no car is granted and the
    // offer stays open.
    const bool bought = outcome == engine::LocalStoreOutcome::Complete;
    auto stored = StoredProfile();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->cars.size(), bought ? 1u : 0u);
    EXPECT_EQ(driver.IsVisible(Path("Panel")), !bought);
    EXPECT_EQ(driver.IsVisible(Path("Open")), !bought);
}

INSTANTIATE_TEST_SUITE_P(StoreOutcomes, SalePurchaseTest,
                         ::testing::Values(engine::LocalStoreOutcome::Complete, engine::LocalStoreOutcome::Fail,
                                           engine::LocalStoreOutcome::Cancel, engine::LocalStoreOutcome::Pending));

}  // namespace
}  // namespace baton::test
