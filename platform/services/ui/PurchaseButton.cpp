#include "platform/services/ui/PurchaseButton.h"

#include "platform/core/GameObject.h"
#include "platform/services/PurchaseService.h"
#include "platform/ui/Button.h"

namespace engine {

void PurchaseButton::SetProductId(std::string id) {
    productId = std::move(id);
    if (!registered) return;
    PurchaseService::Unregister(*this);
    Wire();
    PurchaseService::Register(*this);
}

void PurchaseButton::Buy() { PurchaseService::Purchase(productId, this); }

void PurchaseButton::ProductFetched(const Product& product) {
    fetched = true;
    OnProductFetched.Invoke(product);
}

void PurchaseButton::PurchaseCompleted(const Product& product) { OnPurchaseComplete.Invoke(product); }

void PurchaseButton::PurchaseFailed(const Product& product, PurchaseFailureReason reason) {
    OnPurchaseFailed.Invoke(product, reason);
}

void PurchaseButton::PurchaseDeferred(const Product& product) { OnPurchaseDeferred.Invoke(product); }

void PurchaseButton::OnEnable() {
    Wire();
    PurchaseService::Register(*this);
    registered = true;
}

// A product set after the button was enabled: its data is in the catalogue already.
void PurchaseButton::Start() {
    if (fetched) return;
    if (const Product* product = PurchaseService::FindProduct(productId)) ProductFetched(*product);
}

void PurchaseButton::OnDisable() {
    PurchaseService::Unregister(*this);
    registered = false;
    click.Reset();
}

void PurchaseButton::Wire() {
    if (!button) button = GetGameObject().GetComponent<ui::Button>();
    click.Reset();
    // Known again once the service tells this button its product (Register does at once).
    fetched = false;
    if (!button) return;
    click = button->OnClick.Subscribe([this] { Buy(); });
}

}  // namespace engine
