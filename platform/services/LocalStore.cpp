/*
 * Acts as a store without payment. Initialize hands the catalogue to the listener and delivers
 * again the purchases left unconfirmed by an earlier run. Purchase turns away repeats, asks the
 * dialog and passes the reply to Answer, which picks the result from the outcome setting; Complete
 * puts a sale in the ledger before reporting it. Until Confirm removes that entry, the same
 * product cannot be bought again. Initialize has to come first, because Purchase does nothing
 * without a listener.
 */
#include "platform/services/LocalStore.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/DataDir.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

LocalStoreOutcome OutcomeFromText(std::string_view text) {
    if (text == "fail") return LocalStoreOutcome::Fail;
    if (text == "cancel") return LocalStoreOutcome::Cancel;
    if (text == "pending") return LocalStoreOutcome::Pending;
    if (text != "complete") log::Error("BATON_STORE_OUTCOME \"{}\" is not complete, fail, cancel or pending", text);
    return LocalStoreOutcome::Complete;
}

PurchaseConfirmDialog*& InstalledDialog() {
    static PurchaseConfirmDialog* dialog = nullptr;
    return dialog;
}

}  // namespace

PurchaseConfirmDialog* PurchaseConfirmDialog::Installed() { return InstalledDialog(); }

void PurchaseConfirmDialog::Install(PurchaseConfirmDialog* dialog) { InstalledDialog() = dialog; }

void PurchaseConfirmDialog::Uninstall(PurchaseConfirmDialog* dialog) {
    // The comparison lets a dialog that goes away late leave its successor installed.
    if (InstalledDialog() == dialog) InstalledDialog() = nullptr;
}

LocalStoreSettings LocalStoreSettings::FromEnvironment() {
    LocalStoreSettings s;
    if (const char* outcome = std::getenv("BATON_STORE_OUTCOME")) s.outcome = OutcomeFromText(outcome);
    s.ledgerFile = DataDir() / LocalStore::kLedgerFileName;
    return s;
}

// The ledger path is read from settings_, not from the moved-from parameter, which relies on
// settings_ being declared before ledger_.
LocalStore::LocalStore(LocalStoreSettings settings) : settings_(std::move(settings)), ledger_(settings_.ledgerFile) {}

void LocalStore::Initialize(const ProductCatalogue& catalogue, StoreListener& listener) {
    listener_ = &listener;
    listener.ProductsFetched(catalogue);
    // A copy: delivering may confirm, which changes the list.
    const std::vector<LedgerEntry> waiting = ledger_.Unconfirmed();
    for (const LedgerEntry& entry : waiting) {
        Product product;
        // A purchase whose product has left the catalogue is still delivered, with only its id and
        // transaction id filled in.
        if (const Product* known = catalogue.Find(entry.productId)) product = *known;
        product.id = entry.productId;
        product.transactionId = entry.transactionId;
        listener.PurchaseCompleted(product);
    }
}

void LocalStore::Purchase(const Product& product) {
    if (!listener_) return;
    // Tested before ownership, so a non-consumable that is bought but not yet confirmed is refused
    // as pending, not as already owned.
    if (std::find(asking_.begin(), asking_.end(), product.id) != asking_.end() || ledger_.IsUnconfirmed(product.id)) {
        listener_->PurchaseFailed(product, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    if (product.type == ProductType::NonConsumable && ledger_.Owns(product.id)) {
        listener_->PurchaseFailed(product, PurchaseFailureReason::ProductAlreadyOwned);
        return;
    }
    PurchaseConfirmDialog* dialog = dialog_ ? dialog_ : PurchaseConfirmDialog::Installed();
    if (!dialog) {
        Answer(product, true);
        return;
    }
    // Added before Ask, since a dialog may answer within that call and the answer has to find the
    // id to erase.
    asking_.push_back(product.id);
    // The product is captured by copy because the answer may arrive after Purchase has returned.
    // The store is captured as a plain pointer, so it must outlive the open dialog.
    dialog->Ask(product, [this, product](bool buy) {
        std::erase(asking_, product.id);
        Answer(product, buy);
    });
}

void LocalStore::Answer(const Product& product, bool buy) {
    if (!listener_) return;
    // The Cancel setting wins even when the player chose to buy, and a refusal wins over each of
    // the other settings.
    if (!buy || settings_.outcome == LocalStoreOutcome::Cancel) {
        listener_->PurchaseFailed(product, PurchaseFailureReason::UserCancelled);
        return;
    }
    switch (settings_.outcome) {
        case LocalStoreOutcome::Fail:
            listener_->PurchaseFailed(product, PurchaseFailureReason::PaymentDeclined);
            return;
        case LocalStoreOutcome::Pending:
            listener_->PurchaseDeferred(product);
            return;
        default:
            Complete(product);
    }
}

void LocalStore::Complete(const Product& product) {
    Product bought = product;
    bought.transactionId = ledger_.AddUnconfirmed(product.id, product.type == ProductType::NonConsumable);
    if (bought.transactionId.empty()) {
        // Not on record: charging for it would lose it at the next start.
        listener_->PurchaseFailed(product, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    EOnPurchaseRecorded.Invoke(bought);
    listener_->PurchaseCompleted(bought);
}

bool LocalStore::Confirm(std::string_view transactionId) { return ledger_.Confirm(transactionId); }

}  // namespace engine
