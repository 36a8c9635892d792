/*
 * Puts a plain button, a purchase component and a price writer on one object and links them, so
 * the caption turns into the price.
 */
#include "live/iap/BuyButton.h"

#include "live/iap/IAPCostSetter.h"
#include "platform/core/GameObject.h"
#include "platform/services/ui/PurchaseButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"

namespace baton {

engine::PurchaseButton& CreateBuyButton(engine::ui::Widget& parent, const std::string& productId, glm::vec2 position,
                                        glm::vec2 size, glm::vec2 anchor) {
    engine::ui::Button& buy = engine::ui::CreateButton(parent, "Buy", "...");
    buy.SetRect(position, size, anchor);
    auto& purchase = *buy.GetGameObject().AddComponent<engine::PurchaseButton>();
    purchase.SetProductId(productId);
    auto& cost = *buy.GetGameObject().AddComponent<IAPCostSetter>();
    // IAPCostSetter::Start returns without subscribing if this is null, so it must be set before
    // Start runs.
    cost.targetButton = &purchase;
    cost.costTxt = buy.Caption();
    return purchase;
}

}  // namespace baton
