#pragma once
/// The products the store sells, read from a content file (content/catalogues/Products.json):
///
///   {"products": [{"id": "dp_pack_small", "type": 0, "title": "...", "price": 0.99,
///                  "localizedPriceString": "0,99 €", "isoCurrencyCode": "EUR"}, ...]}
///
/// `type` is a ProductType value. Entries are checked one by one: an entry without an id, with
/// an unknown type, a negative price, an empty price text, a currency code that is not three
/// capital letters, or an id already listed is logged ("Product catalogue <source>: ...") and
/// skipped, so the valid products stay on sale. A file that cannot be read or is not a product
/// list is logged and gives an empty catalogue.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Product.h"

namespace engine {

class ProductCatalogue {
public:
    ProductCatalogue() = default;
    explicit ProductCatalogue(std::vector<Product> products) : products_(std::move(products)) {}

    /// The valid products of `text`; `source` names it in the log.
    static ProductCatalogue FromJson(std::string_view text, std::string_view source);
    /// The valid products of the file; missing or unreadable files are logged.
    static ProductCatalogue Load(const std::filesystem::path& file);

    /// The product with this id, or nullptr.
    const Product* Find(std::string_view id) const;
    const std::vector<Product>& Products() const { return products_; }

private:
    std::vector<Product> products_;
};

}  // namespace engine
