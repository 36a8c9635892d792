#pragma once
/// A buy button for an in-app product, as the shop and the offers place them: a ui::Button with
/// the ready-made purchase button beside it and the product's local price as its caption.
#include <string>

#include <glm/vec2.hpp>

namespace engine {
class PurchaseButton;
namespace ui {
class Widget;
}
}  // namespace engine

namespace baton {

/// A button named "Buy" under `parent` at `position` (anchored at `anchor`), buying `productId`.
engine::PurchaseButton& CreateBuyButton(engine::ui::Widget& parent, const std::string& productId, glm::vec2 position,
                                        glm::vec2 size, glm::vec2 anchor);

}  // namespace baton
