/*
 * Maps each failure reason to a fixed name whose view stays valid for the whole run, as it refers
 * to a string literal.
 */
#include "platform/services/PurchaseFailureReason.h"

namespace engine {

std::string_view FailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductAlreadyOwned:
            return "ProductAlreadyOwned";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "Unknown";
}

}  // namespace engine
