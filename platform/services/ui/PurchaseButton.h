#pragma once
/// The ready-made purchase button: a component beside a ui::Button that buys its product when
/// the button is clicked and reports what the store did. Whether the button is usable stays the
/// game's choice; a click while the product is unknown (service not started, product not in the
/// catalogue) fails with ProductUnavailable or PurchasingUnavailable and buys nothing.
///
/// The game connects OnPurchaseComplete to its grant and OnProductFetched to its price label.
/// A completed purchase stays unconfirmed until the game calls
/// PurchaseService::ConfirmPendingPurchase; if this button has gone by then, or the game never
/// confirms, the purchase is delivered again later (see PurchaseService.h).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Subscription.h"
#include "platform/services/PurchaseReceiver.h"

namespace engine::ui {
class Button;
}

namespace engine {

class PurchaseButton : public Component, public PurchaseReceiver {
public:
    /// The product bought. Set it before the first frame (its data then arrives by Start at the
    /// latest), or through SetProductId to have it at once.
    std::string productId;

    /// Sets the product and asks the service for its data again.
    void SetProductId(std::string id);
    const std::string& ProductId() const { return productId; }
    /// The button clicked; the ui::Button on the same object when unset.
    ui::Button* button = nullptr;

    Event<const Product&> OnPurchaseComplete;
    Event<const Product&, PurchaseFailureReason> OnPurchaseFailed;
    Event<const Product&> OnPurchaseDeferred;
    Event<const Product&> OnProductFetched;

    /// Starts the purchase, as a click does.
    void Buy();
    /// Whether the product's store data has arrived.
    bool HasProduct() const { return fetched; }

    const std::string& ReceiverProductId() const override { return productId; }
    void ProductFetched(const Product& product) override;
    void PurchaseCompleted(const Product& product) override;
    void PurchaseFailed(const Product& product, PurchaseFailureReason reason) override;
    void PurchaseDeferred(const Product& product) override;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Wire();

    bool registered = false;
    Subscription click;
    bool fetched = false;
};

}  // namespace engine
