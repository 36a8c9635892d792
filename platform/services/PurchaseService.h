#pragma once
/// The in-app purchase service the game buys through: it holds the product catalogue and the
/// store, routes the store's outcomes to the registered receivers (purchase buttons and
/// listeners, PurchaseReceiver.h) and confirms purchases once the game has granted and saved
/// them. Static; main thread only.
///
/// Unconfirmed purchases survive restarts in the store and are delivered again after the next
/// Initialize (to a catching receiver; if none is registered yet, as soon as one registers). A
/// completed purchase of a product the catalogue lacks is logged and left unconfirmed: nothing
/// is delivered, so nothing is granted.
#include <memory>
#include <string_view>

#include "platform/services/Product.h"
#include "platform/services/ProductCatalogue.h"
#include "platform/services/Store.h"

namespace engine {

class PurchaseReceiver;

class PurchaseService {
public:
    /// Starts the service with `store` over `catalogue` (replacing a running one). The store
    /// reports the products and delivers its unconfirmed purchases from inside this call.
    static void Initialize(ProductCatalogue catalogue, std::unique_ptr<Store> store);
    /// Stops the service (purchases fail with PurchasingUnavailable until the next Initialize);
    /// receivers stay registered.
    static void Shutdown();
    static bool IsInitialized();

    /// The products on sale (empty before Initialize).
    static const ProductCatalogue& Catalogue();
    /// A product of the catalogue, or nullptr.
    static const Product* FindProduct(std::string_view id);

    /// Starts buying `productId`; the outcome reaches `origin` (see PurchaseReceiver.h). An id the
    /// catalogue lacks, or a stopped service, fails at once.
    static void Purchase(std::string_view productId, PurchaseReceiver* origin = nullptr);
    /// Tells the store that `product` (a completed purchase, with its transaction id) has been
    /// granted and saved. False when the store could not record it.
    static bool ConfirmPendingPurchase(const Product& product);

    /// Called by receivers when they are enabled and disabled. A receiver gets its product's data
    /// at once when it is already known; a catching one gets the purchases waiting for one.
    static void Register(PurchaseReceiver& receiver);
    static void Unregister(PurchaseReceiver& receiver);
};

}  // namespace engine
