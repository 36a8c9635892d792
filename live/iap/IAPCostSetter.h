#pragma once
/// Writes a product's local price on its purchase button: "<price text> <currency code>", as
/// soon as the store's data of the product arrives.
#include "platform/core/Component.h"
#include "platform/core/Subscription.h"

namespace engine {
class PurchaseButton;
struct Product;
namespace ui {
class Label;
}
}  // namespace engine

namespace baton {

class IAPCostSetter : public engine::Component {
public:
    /// The purchase button whose product is priced; set by the scene.
    engine::PurchaseButton* targetButton = nullptr;
    /// The price label.
    engine::ui::Label* costTxt = nullptr;

    /// Connects to targetButton and writes the price if it is known already.
    void Start() override;
    void OnProductFetched(const engine::Product& product);
    /// Does nothing (the button is found through targetButton).
    void GetButton() {}

private:
    engine::Subscription fetched;
};

}  // namespace baton
