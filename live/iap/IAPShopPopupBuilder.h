#pragma once
/// Builds the in-app shop in code, as a designer would place it: a centred panel with a title, a
/// close button and one card per product on sale: every product of the purchase service's
/// catalogue that the prize table grants money, hard money or the x2 boost for (cars are sold by
/// their offers). A product missing from either table is not shown.
///
/// Widget paths below the object named "IAPShop" (created under `parent`):
///   Panel/{Title,Close}, Panel/Products/<productId>/{Name,Grant,Buy}, the price being the Buy
///   button's caption.
#include <string>
#include <vector>

#include "data/SerializableDictionary.h"
#include "live/offers/MintBattlePrize.h"

namespace engine {
class PurchaseButton;
namespace ui {
class Widget;
}
}  // namespace engine

namespace baton {

class IAPShopPopup;

struct IAPShopParts {
    IAPShopPopup* popup = nullptr;
    /// One per card, for the purchase controller to listen to.
    std::vector<engine::PurchaseButton*> purchaseButtons;
};

/// The shop under `parent`, not yet registered or initialised (its open buttons are the
/// caller's to add). Owned by the scene.
IAPShopParts BuildIAPShopPopup(engine::ui::Widget& parent,
                               const SerializableDictionary<std::string, MintBattlePrize>& prizes);

/// What a prize gives, for a card: "$ 50,000", "100 DP", "$ 5,000 + 20 DP", "x2 boost, 24 h", the
/// car's id.
std::string GrantText(const MintBattlePrize& prize);

}  // namespace baton
