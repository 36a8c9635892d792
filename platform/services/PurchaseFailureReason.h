#pragma once
/// Why the store did not complete a purchase.
#include <string_view>

namespace engine {

enum class PurchaseFailureReason {
    /// The store is not initialised or not reachable.
    PurchasingUnavailable = 0,
    /// The catalogue has no such product.
    ProductUnavailable = 1,
    /// The player cancelled in the store's dialog.
    UserCancelled = 2,
    /// The payment was refused.
    PaymentDeclined = 3,
    /// A purchase of the product is already in progress or waits to be confirmed.
    ExistingPurchasePending = 4,
    /// A non-consumable the account already owns.
    ProductAlreadyOwned = 5,
};

/// The enumerator's name ("UserCancelled"), for logs.
std::string_view FailureReasonName(PurchaseFailureReason reason);

}  // namespace engine
