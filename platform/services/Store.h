#pragma once
/// The contract of an in-app store, so that a platform's store can replace the local one without
/// touching the game. The store tells its listener (the purchase service) what happened; every
/// call and callback runs on the main thread, callbacks between frames or from inside a call.
///
/// A completed purchase stays unconfirmed, and the store keeps it across restarts, until
/// Confirm is called with its transaction id: only then is it finished (and a consumable can be
/// bought again). Every unconfirmed purchase is delivered again by the next Initialize.
#include <string>
#include <string_view>

#include "platform/services/Product.h"
#include "platform/services/ProductCatalogue.h"
#include "platform/services/PurchaseFailureReason.h"

namespace engine {

class StoreListener {
public:
    virtual ~StoreListener() = default;
    /// The store's data of every sellable product has arrived (after Initialize).
    virtual void ProductsFetched(const ProductCatalogue& products) = 0;
    /// A purchase completed and waits for Confirm; `product.transactionId` is set.
    virtual void PurchaseCompleted(const Product& product) = 0;
    virtual void PurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    /// The payment is deferred (awaiting approval); nothing is to be granted yet.
    virtual void PurchaseDeferred(const Product& product) = 0;
};

class Store {
public:
    virtual ~Store() = default;
    /// Starts the store over `catalogue`: reports the products, then delivers every unconfirmed
    /// purchase again.
    virtual void Initialize(const ProductCatalogue& catalogue, StoreListener& listener) = 0;
    /// Starts buying a product of the catalogue; the outcome reaches the listener.
    virtual void Purchase(const Product& product) = 0;
    /// Finishes a completed purchase once the game has granted and saved it. Unknown or already
    /// confirmed ids are ignored. False when the store could not record it (it then stays
    /// unconfirmed and is delivered again at the next start).
    virtual bool Confirm(std::string_view transactionId) = 0;
};

}  // namespace engine
