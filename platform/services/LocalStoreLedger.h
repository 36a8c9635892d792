#pragma once
/// The local store's record of purchases, one small JSON file:
///
///   {"unconfirmed": [{"transactionId": "...", "productId": "..."}],
///    "owned": ["car_pack"]}
///
/// Every change is written to a file beside it, flushed to disk and renamed over the old one
/// (and the folder flushed), so a crash or kill at any moment leaves the old ledger or the new
/// one, never a torn one. A file that cannot be read is moved aside with an error in the log and
/// the ledger starts empty.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LedgerEntry {
    std::string transactionId;
    std::string productId;

    template <class V>
    void Fields(V& v) {
        v("transactionId", transactionId);
        v("productId", productId);
    }
};

class LocalStoreLedger {
public:
    LocalStoreLedger() = default;
    /// Reads `file` (a missing file is an empty ledger).
    explicit LocalStoreLedger(std::filesystem::path file);

    const std::vector<LedgerEntry>& Unconfirmed() const { return unconfirmed; }
    bool IsUnconfirmed(std::string_view productId) const;
    bool Owns(std::string_view productId) const;

    /// Records a completed purchase as unconfirmed under a new, random transaction id, durably;
    /// returns the id, or an empty one when the write failed (logged; nothing is recorded then).
    std::string AddUnconfirmed(std::string_view productId, bool nonConsumable);
    /// Drops the purchase from the unconfirmed list (an owned product stays owned). True when it
    /// was not there or the change is on disk.
    bool Confirm(std::string_view transactionId);

    template <class V>
    void Fields(V& v) {
        v("unconfirmed", unconfirmed);
        v("owned", owned);
    }

private:
    bool Write() const;

    std::filesystem::path file_;
    std::vector<LedgerEntry> unconfirmed;
    std::vector<std::string> owned;
};

}  // namespace engine
