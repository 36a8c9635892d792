/*
 * Writes the price on the label whether the product's data arrives before or after Start.
 */
#include "live/iap/IAPCostSetter.h"

#include "platform/services/PurchaseService.h"
#include "platform/services/ui/PurchaseButton.h"
#include "platform/ui/Label.h"

namespace baton {

void IAPCostSetter::Start() {
    if (!targetButton) return;
    fetched = targetButton->OnProductFetched.Subscribe([this](const engine::Product& p) { OnProductFetched(p); });
    // Data fetched before the subscription above would raise no further event for it, so a product
    // already known is written here.
    const engine::Product* known = engine::PurchaseService::FindProduct(targetButton->ProductId());
    if (known && targetButton->HasProduct()) OnProductFetched(*known);
}

void IAPCostSetter::OnProductFetched(const engine::Product& product) {
    if (costTxt) costTxt->SetText(product.localizedPriceString + " " + product.isoCurrencyCode);
}

}  // namespace baton
