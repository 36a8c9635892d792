#pragma once
/// A product of the in-app store, as the game sees it: what the catalogue defines (id, kind,
/// price) and, on a completed purchase, the store's transaction id.
#include <string>

namespace engine {

/// What buying a product gives the player in the store's view.
enum class ProductType {
    /// Bought again and again (currency packs, boosts); the game grants each purchase.
    Consumable = 0,
    /// Bought once per store account (a car); the store refuses a second purchase.
    NonConsumable = 1,
};

struct Product {
    /// The store's product id, the key the game looks its grant up by.
    std::string id;
    ProductType type = ProductType::Consumable;
    /// Display name in the store's own dialogs.
    std::string title;
    /// Price in the currency's main unit (4.99 for 4.99 EUR).
    double price = 0.0;
    /// The price as the store shows it to the player, with its local number format ("4,99 €").
    std::string localizedPriceString;
    /// ISO 4217 code of the price's currency ("EUR").
    std::string isoCurrencyCode;
    /// Set on a completed purchase only: the store's unique id of that purchase.
    std::string transactionId;
};

}  // namespace engine
