/*
 * Turns the text of a product list into checked Product values. Load reads the whole file and
 * hands its text to FromJson, which parses it and passes the entries to AddEntry in file order.
 * There each entry is read into a ProductEntry, judged by ProblemOf against the products accepted
 * so far and converted by ToProduct, so the order of the file decides which of two equal ids is
 * kept.
 */
#include "platform/services/ProductCatalogue.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

namespace engine {

namespace {

// One product as the content file holds it; the type stays an int so a bad one can be named.
struct ProductEntry {
    std::string id;
    int type = 0;
    std::string title;
    double price = 0.0;
    std::string localizedPriceString;
    std::string isoCurrencyCode;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("type", type);
        v("title", title);
        v("price", price);
        v("localizedPriceString", localizedPriceString);
        v("isoCurrencyCode", isoCurrencyCode);
    }
};

bool IsCurrencyCode(const std::string& code) {
    // The parameter is an unsigned char because std::isupper is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    return code.size() == 3 && std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isupper(c); });
}

std::string ProblemOf(const ProductEntry& e, const std::vector<Product>& valid) {
    if (e.id.empty()) return "no id";
    if (e.type != static_cast<int>(ProductType::Consumable) && e.type != static_cast<int>(ProductType::NonConsumable)) {
        return "unknown type " + std::to_string(e.type);
    }
    // Written as a negated >= so that a NaN price is refused too; a test for price < 0 would let
    // it through.
    if (!(e.price >= 0.0)) return "negative price";
    if (e.localizedPriceString.empty()) return "no price text";
    if (!IsCurrencyCode(e.isoCurrencyCode)) return "currency code \"" + e.isoCurrencyCode + "\" is not ISO 4217";
    auto same = [&](const Product& p) { return p.id == e.id; };
    // Only accepted products count: if the first entry with an id was skipped for its price, a
    // later valid one with that id is still taken.
    if (std::any_of(valid.begin(), valid.end(), same)) return "listed twice";
    return {};
}

Product ToProduct(ProductEntry e) {
    Product p;
    p.id = std::move(e.id);
    // The cast relies on ProblemOf having limited the type to the two enumerators.
    p.type = static_cast<ProductType>(e.type);
    // The fallback reads p.id, since e.id has already been moved from.
    p.title = e.title.empty() ? p.id : std::move(e.title);
    p.price = e.price;
    p.localizedPriceString = std::move(e.localizedPriceString);
    p.isoCurrencyCode = std::move(e.isoCurrencyCode);
    return p;
}

// Adds the product of entry `index` when it reads and is valid; logs why not otherwise.
void AddEntry(const nlohmann::json& item, std::size_t index, std::string_view source, std::vector<Product>& out) {
    ProductEntry entry;
    std::string error;
    if (!json::TryRead(item.dump(), entry, &error)) {
        log::Error("Product catalogue {}: entry {} skipped: {}", source, index, error);
        return;
    }
    const std::string problem = ProblemOf(entry, out);
    if (!problem.empty()) {
        log::Error("Product catalogue {}: entry {} (\"{}\") skipped: {}", source, index, entry.id, problem);
        return;
    }
    out.push_back(ToProduct(std::move(entry)));
}

}  // namespace

ProductCatalogue ProductCatalogue::FromJson(std::string_view text, std::string_view source) {
    // The false turns off exceptions, so a syntax error yields a discarded value, which the next
    // line tests.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("products") || !doc["products"].is_array()) {
        log::Error("Product catalogue {}: not a product list, no products on sale", source);
        return {};
    }
    std::vector<Product> products;
    const auto& list = doc["products"];
    for (std::size_t i = 0; i < list.size(); ++i) AddEntry(list[i], i, source, products);
    return ProductCatalogue(std::move(products));
}

ProductCatalogue ProductCatalogue::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // An empty file passes this test and is then logged by FromJson as not being a product list.
    if (!in || in.bad()) {
        log::Error("Product catalogue {}: cannot be read, no products on sale", file.string());
        return {};
    }
    return FromJson(text.str(), file.string());
}

const Product* ProductCatalogue::Find(std::string_view id) const {
    auto it = std::find_if(products_.begin(), products_.end(), [&](const Product& p) { return p.id == id; });
    // The pointer refers into products_, so it must not be kept after this catalogue is replaced
    // or destroyed.
    return it == products_.end() ? nullptr : &*it;
}

}  // namespace engine
