#pragma once
/// What the purchase service tells the game's purchase buttons and listeners. A receiver
/// registers with PurchaseService while it is enabled.
///
/// A completed purchase goes to the receiver that started it while that one is registered, and
/// otherwise (a purchase delivered again at start, or one whose button has gone) to the first
/// registered receiver that catches unrouted purchases. Failures and deferrals go to the
/// receiver that started the purchase only.
#include <string>

#include "platform/services/Product.h"
#include "platform/services/PurchaseFailureReason.h"

namespace engine {

class PurchaseReceiver {
public:
    virtual ~PurchaseReceiver() = default;
    /// The product whose store data this receiver wants; empty for none.
    virtual const std::string& ReceiverProductId() const = 0;
    /// True for a receiver that takes completed purchases nobody else receives.
    virtual bool CatchesUnrouted() const { return false; }
    /// The store's data of ReceiverProductId() is known (price text, currency code).
    virtual void ProductFetched(const Product&) {}
    /// A purchase completed; it stays unconfirmed until PurchaseService::ConfirmPendingPurchase.
    virtual void PurchaseCompleted(const Product& product) = 0;
    virtual void PurchaseFailed(const Product&, PurchaseFailureReason) {}
    virtual void PurchaseDeferred(const Product&) {}
};

}  // namespace engine
