/*
 * Three stateless helpers for import code: a recursive gather of text, a strict decimal parse and
 * a bytewise lower-casing.
 */
#include "vehicles/tools/XmlText.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include <pugixml.hpp>

namespace baton {

std::string InnerText(const pugi::xml_node& node) {
    std::string text;
    // Text x, a child element holding y, then text z gives xyz; XML comments match neither branch
    // and add nothing.
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (child.type() == pugi::node_element) {
            text += InnerText(child);
        }
    }
    return text;
}

std::optional<float> ParseDecimal(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    // from_chars accepts a leading minus but not a plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so 12px fails at the p; from_chars also reads inf and nan,
    // which isfinite turns away.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
    // cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace baton
