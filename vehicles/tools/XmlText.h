#pragma once
/// Small readers shared by the XML import tools: the text of an element and numbers written
/// with a point as the decimal separator, whatever the machine's locale.
#include <optional>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

namespace baton {

/// Every piece of text inside `node` (its own and its descendants'), in document order.
std::string InnerText(const pugi::xml_node& node);
/// The decimal number `text` (surrounding blanks allowed), or nothing when it is not one.
std::optional<float> ParseDecimal(std::string_view text);
/// `text` in lower case (ASCII letters).
std::string Lower(std::string_view text);

}  // namespace baton
