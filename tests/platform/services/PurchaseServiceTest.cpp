/*
 * Follows purchases from the catalogue through the store to the receivers, with a ledger file as
 * the record that outlasts a restart. A test calls Start, registers receivers and buys; the
 * purchase stays in the ledger as unconfirmed until ConfirmPendingPurchase. Calling Start again
 * over the same ledger plays the next run of the game. PurchaseService is process-wide, so the
 * fixture's destructor unregisters its receivers and shuts the service down to leave nothing for
 * the next test.
 */
#include "platform/services/PurchaseService.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/LogCapture.h"
#include "platform/services/LocalStore.h"
#include "platform/services/PurchaseReceiver.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// Type 0 is the consumable, which can be bought again once confirmed; type 1 is the
// non-consumable, which can be owned only once.
constexpr const char* kCatalogue = R"({"products": [
    {"id": "gems", "type": 0, "title": "Gems", "price": 0.99, "localizedPriceString": "$0.99", "isoCurrencyCode": "USD"},
    {"id": "car", "type": 1, "title": "Car", "price": 4.99, "localizedPriceString": "$4.99", "isoCurrencyCode": "USD"}]})";

// Records what the service tells it; catches unrouted purchases when asked to.
struct Receiver : PurchaseReceiver {
    explicit Receiver(std::string id = {}, bool catches = false) : id(std::move(id)), catches(catches) {}
    const std::string& ReceiverProductId() const override { return id; }
    bool CatchesUnrouted() const override { return catches; }
    void ProductFetched(const Product& p) override { fetched.push_back(p.localizedPriceString); }
    void PurchaseCompleted(const Product& p) override { completed.push_back(p); }
    void PurchaseFailed(const Product&, PurchaseFailureReason r) override { failed.push_back(r); }
    void PurchaseDeferred(const Product& p) override { deferred.push_back(p.id); }

    std::string id;
    bool catches;
    std::vector<std::string> fetched;
    std::vector<Product> completed;
    std::vector<PurchaseFailureReason> failed;
    std::vector<std::string> deferred;
};

class PurchaseServiceTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the service, which outlives the test, isn't left
    // calling button or catcher. Unregister is also reached for receivers that a test never
    // registered.
    ~PurchaseServiceTest() override {
        for (Receiver* r : {&button, &catcher}) PurchaseService::Unregister(*r);
        PurchaseService::Shutdown();
    }

    /// A store over the ledger of this test's folder, as one start of the game makes it.
    LocalStore& Start(LocalStoreOutcome outcome = LocalStoreOutcome::Complete, const char* catalogue = kCatalogue) {
        auto store = std::make_unique<LocalStore>(LocalStoreSettings{outcome, Ledger()});
        // Taken before the move, since the unique_ptr no longer leads to the store afterwards. The
        // service owns the store from then on, so the reference is good only while the service
        // keeps it.
        LocalStore& s = *store;
        PurchaseService::Initialize(ProductCatalogue::FromJson(catalogue, "test"), std::move(store));
        return s;
    }
    std::filesystem::path Ledger() const { return dir.Path() / LocalStore::kLedgerFileName; }
    // Opens the ledger file through a separate LocalStoreLedger, so the checks see what is on disk
    // and not what the running store remembers.
    std::vector<LedgerEntry> Unconfirmed() const { return LocalStoreLedger(Ledger()).Unconfirmed(); }

    test::TempDir dir;
    LogCapture log;
    Receiver button{"gems"};
    Receiver catcher{{}, true};
};

TEST(ProductCatalogueTest, BrokenEntriesAreLoggedAndSkippedTheValidOnesStayOnSale) {
    LogCapture log;
    // Of nine entries only the first is valid. The others fail on an empty id, an unknown type, a
    // negative price, an empty price text, a lower-case currency code, a type given as text, a
    // repeated id, and a number in place of an object.
    const auto catalogue = ProductCatalogue::FromJson(R"({"products": [
        {"id": "ok", "type": 1, "price": 1.5, "localizedPriceString": "$1.50", "isoCurrencyCode": "USD"},
        {"id": "", "type": 0, "price": 1, "localizedPriceString": "$1", "isoCurrencyCode": "USD"},
        {"id": "kind", "type": 7, "price": 1, "localizedPriceString": "$1", "isoCurrencyCode": "USD"},
        {"id": "neg", "type": 0, "price": -1, "localizedPriceString": "$1", "isoCurrencyCode": "USD"},
        {"id": "text", "type": 0, "price": 1, "localizedPriceString": "", "isoCurrencyCode": "USD"},
        {"id": "code", "type": 0, "price": 1, "localizedPriceString": "$1", "isoCurrencyCode": "usd"},
        {"id": "typed", "type": "consumable", "price": 1, "localizedPriceString": "$1", "isoCurrencyCode": "USD"},
        {"id": "ok", "type": 0, "price": 2, "localizedPriceString": "$2", "isoCurrencyCode": "USD"},
        42]})",
                                                      "mixed");
    ASSERT_EQ(catalogue.Products().size(), 1u);
    const Product& ok = catalogue.Products()[0];
    // The first "ok" wins: it has type 1, while the repeated entry has type 0.
    EXPECT_EQ(ok.type, ProductType::NonConsumable);
    EXPECT_EQ(ok.title, "ok") << "a product without a title shows its id";
    // One line for each rejected entry, 9 - 1 = 8. Entries are numbered from 0, so the second "ok"
    // is entry 7.
    EXPECT_EQ(log.Lines().size(), 8u);
    EXPECT_TRUE(log.Contains(log::Level::Error, "entry 7 (\"ok\") skipped: listed twice"));

    // Here the document as a whole is unusable: no text, cut-off JSON, an array at the top, and an
    // object where the product array belongs. Each gives an empty catalogue rather than an
    // exception.
    for (const char* broken : {"", "{", "[]", R"({"products": {}})"}) {
        EXPECT_TRUE(ProductCatalogue::FromJson(broken, "broken").Products().empty()) << broken;
    }
    EXPECT_TRUE(log.Contains(log::Level::Error, "Product catalogue broken: not a product list"));
    EXPECT_TRUE(ProductCatalogue::Load("/nonexistent/Products.json").Products().empty());
}

TEST_F(PurchaseServiceTest, ACompletedPurchaseReachesItsButtonAndStaysUnconfirmedUntilConfirmed) {
    Start();
    PurchaseService::Register(button);
    PurchaseService::Register(catcher);
    EXPECT_EQ(button.fetched, std::vector<std::string>{"$0.99"});
    PurchaseService::Purchase("gems", &button);
    ASSERT_EQ(button.completed.size(), 1u);
    // A receiver for "gems" is registered, so the purchase isn't unrouted and passes the catcher
    // by.
    EXPECT_TRUE(catcher.completed.empty());
    // Copied, because the later purchase appends to button.completed and may move its elements,
    // while this transaction id is still needed.
    const Product bought = button.completed[0];
    EXPECT_FALSE(bought.transactionId.empty());
    ASSERT_EQ(Unconfirmed().size(), 1u) << "on disk before anyone heard of it";
    EXPECT_EQ(Unconfirmed()[0].transactionId, bought.transactionId);

    // The first purchase is still unconfirmed, so the same product is refused until the
    // confirmation below.
    PurchaseService::Purchase("gems", &button);
    EXPECT_EQ(button.failed, std::vector{PurchaseFailureReason::ExistingPurchasePending});

    EXPECT_TRUE(PurchaseService::ConfirmPendingPurchase(bought));
    EXPECT_TRUE(Unconfirmed().empty());
    PurchaseService::Purchase("gems", &button);
    EXPECT_EQ(button.completed.size(), 2u) << "a confirmed consumable can be bought again";
    EXPECT_NE(button.completed[1].transactionId, bought.transactionId);
}

TEST_F(PurchaseServiceTest, UnconfirmedPurchasesAreDeliveredAgainAtTheNextStartUntilConfirmed) {
    Start();
    PurchaseService::Purchase("gems", &button);  // not registered: the purchase has no receiver
    ASSERT_EQ(Unconfirmed().size(), 1u);

    Start();
    EXPECT_TRUE(catcher.completed.empty());
    PurchaseService::Register(catcher);  // a purchase waits for a catching receiver
    ASSERT_EQ(catcher.completed.size(), 1u);
    EXPECT_EQ(catcher.completed[0].transactionId, Unconfirmed()[0].transactionId);
    EXPECT_EQ(catcher.completed[0].localizedPriceString, "$0.99");

    // The catcher stays registered across the restart, so this time the delivery happens within
    // Start itself.
    Start();
    EXPECT_EQ(catcher.completed.size(), 2u) << "still not confirmed: delivered again";
    PurchaseService::ConfirmPendingPurchase(catcher.completed[1]);
    Start();
    EXPECT_EQ(catcher.completed.size(), 2u);
}

TEST_F(PurchaseServiceTest, CancelledFailedAndDeferredPurchasesRecordNothing) {
    const std::pair<LocalStoreOutcome, std::vector<PurchaseFailureReason>> cases[] = {
        {LocalStoreOutcome::Cancel, {PurchaseFailureReason::UserCancelled}},
        {LocalStoreOutcome::Fail, {PurchaseFailureReason::PaymentDeclined}},
        {LocalStoreOutcome::Pending, {}},
    };
    PurchaseService::Register(button);
    for (const auto& [outcome, failures] : cases) {
        // Failures are cleared to be compared round by round. Deferred ids are left to gather, so
        // the single "gems" after the loop shows that just one of the three outcomes defers.
        button.failed.clear();
        Start(outcome);
        PurchaseService::Purchase("gems", &button);
        EXPECT_EQ(button.failed, failures) << static_cast<int>(outcome);
    }
    EXPECT_EQ(button.deferred, std::vector<std::string>{"gems"});
    EXPECT_TRUE(button.completed.empty());
    EXPECT_FALSE(std::filesystem::exists(Ledger()));
}

TEST_F(PurchaseServiceTest, AnOwnedNonConsumableCannotBeBoughtAgain) {
    Start();
    Receiver car{"car"};
    PurchaseService::Register(car);
    PurchaseService::Purchase("car", &car);
    ASSERT_EQ(car.completed.size(), 1u);
    PurchaseService::ConfirmPendingPurchase(car.completed[0]);
    // The new store works from the same ledger, so ownership has to outlast the store object that
    // sold the car.
    Start();
    PurchaseService::Purchase("car", &car);
    EXPECT_EQ(car.failed, std::vector{PurchaseFailureReason::ProductAlreadyOwned});
    // This receiver is local and dies before the fixture's destructor runs, which knows only
    // button and catcher, so it has to be taken off here.
    PurchaseService::Unregister(car);
}

TEST_F(PurchaseServiceTest, UnknownProductsAndAStoppedServiceRefuseAtOnce) {
    // Nothing has been started yet, hence PurchasingUnavailable; this relies on earlier tests
    // having shut the service down. Refusals go to the receiver passed in, even though button is
    // never registered.
    PurchaseService::Purchase("gems", &button);
    Start();
    PurchaseService::Purchase("nothing", &button);
    EXPECT_EQ(button.failed,
              (std::vector{PurchaseFailureReason::PurchasingUnavailable, PurchaseFailureReason::ProductUnavailable}));
    EXPECT_FALSE(std::filesystem::exists(Ledger()));
}

TEST_F(PurchaseServiceTest, APurchaseOfAProductTheCatalogueLacksIsLoggedAndLeftUnconfirmed) {
    Start();
    // With no receiver passed in or registered, the purchase still reaches the ledger.
    PurchaseService::Purchase("car", nullptr);
    ASSERT_EQ(Unconfirmed().size(), 1u);
    const char* withoutCar = R"({"products": [{"id": "gems", "type": 0, "price": 0.99,
        "localizedPriceString": "$0.99", "isoCurrencyCode": "USD"}]})";
    // The ledger now names a product that has no catalogue entry, so there is no Product to hand
    // to the catcher; the entry is kept, not dropped.
    Start(LocalStoreOutcome::Complete, withoutCar);
    PurchaseService::Register(catcher);
    EXPECT_TRUE(catcher.completed.empty());
    EXPECT_TRUE(log.Contains(log::Level::Error, "of product \"car\", which the catalogue lacks"));
    EXPECT_EQ(Unconfirmed().size(), 1u);
}

TEST_F(PurchaseServiceTest, AnUnreadableLedgerIsKeptAsideAndTheStoreStartsEmpty) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // ledger reads it.
    std::ofstream(Ledger()) << "{not json";
    LocalStoreLedger ledger(Ledger());
    EXPECT_TRUE(ledger.Unconfirmed().empty());
    EXPECT_TRUE(log.Contains(log::Level::Error, "kept aside"));
    EXPECT_FALSE(std::filesystem::exists(Ledger()));
    int aside = 0;
    // Each path other than the ledger's adds 1. One such file, with the ledger path free, means
    // the damaged file was renamed and not deleted.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) aside += entry.path() != Ledger();
    EXPECT_EQ(aside, 1);
}

}  // namespace
}  // namespace engine
