#pragma once
/// The local store, for desktop and tests: it sells the catalogue's products without any
/// payment, behind its own confirm dialog, and keeps its purchases in a small ledger file
/// (LocalStoreLedger.h) the way a real store keeps them on its servers.
///
/// A purchase asks the dialog (buy / cancel); without a dialog it is answered "buy" at once (a
/// headless run). After "buy" the outcome setting decides, as a real store's payment would:
/// Complete records the purchase as unconfirmed in the ledger (durably, before anyone hears of
/// it) and reports it; Fail reports a declined payment; Cancel reports a cancellation as if the
/// player had pressed cancel; Pending reports a deferred payment that never completes. A
/// consumable with an unconfirmed purchase, or a non-consumable already owned, cannot be bought
/// again until confirmed.
///
/// Settings come from the environment unless given: BATON_STORE_OUTCOME = complete (default),
/// fail, cancel or pending; the ledger is kLedgerFileName in the data folder.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/services/LocalStoreLedger.h"
#include "platform/services/Store.h"

namespace engine {

enum class LocalStoreOutcome { Complete = 0, Fail = 1, Cancel = 2, Pending = 3 };

struct LocalStoreSettings {
    LocalStoreOutcome outcome = LocalStoreOutcome::Complete;
    std::filesystem::path ledgerFile;

    /// BATON_STORE_OUTCOME (an unknown value is logged and reads as complete) and the ledger in
    /// the data folder.
    static LocalStoreSettings FromEnvironment();
};

/// The store's own confirmation, shown over the game. `answer(true)` buys, `answer(false)`
/// cancels; the dialog calls it exactly once (a dialog that goes away while asking cancels).
/// The scene that shows the game installs its dialog for as long as it lives.
class PurchaseConfirmDialog {
public:
    virtual ~PurchaseConfirmDialog() = default;
    virtual void Ask(const Product& product, std::function<void(bool buy)> answer) = 0;

    /// The dialog the local store asks when none of its own is set; null when none.
    static PurchaseConfirmDialog* Installed();
    static void Install(PurchaseConfirmDialog* dialog);
    /// Removes `dialog` if it is the installed one.
    static void Uninstall(PurchaseConfirmDialog* dialog);
};

class LocalStore : public Store {
public:
    static constexpr const char* kLedgerFileName = "store-purchases.json";

    explicit LocalStore(LocalStoreSettings settings = LocalStoreSettings::FromEnvironment());

    /// The dialog asked before each purchase, in place of the installed one. Not owned. With
    /// neither, purchases are answered "buy" at once.
    void SetDialog(PurchaseConfirmDialog* dialog) { dialog_ = dialog; }
    void SetOutcome(LocalStoreOutcome outcome) { settings_.outcome = outcome; }
    LocalStoreOutcome Outcome() const { return settings_.outcome; }

    /// Raised once a completed purchase is on disk as unconfirmed, before it is reported
    /// (developer tools and crash tests watch the store through it).
    Event<const Product&> EOnPurchaseRecorded;

    void Initialize(const ProductCatalogue& catalogue, StoreListener& listener) override;
    void Purchase(const Product& product) override;
    bool Confirm(std::string_view transactionId) override;

    const LocalStoreLedger& Ledger() const { return ledger_; }

private:
    void Answer(const Product& product, bool buy);
    void Complete(const Product& product);

    LocalStoreSettings settings_;
    LocalStoreLedger ledger_;
    StoreListener* listener_ = nullptr;
    PurchaseConfirmDialog* dialog_ = nullptr;
    /// Products whose dialog is open, so a second tap does not start a second purchase.
    std::vector<std::string> asking_;
};

}  // namespace engine
