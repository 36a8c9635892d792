#include "platform/json/JsonRecord.h"

#include <charconv>
#include <cstdlib>

namespace engine::json {

double ShortestDouble(float value) {
    if (!std::isfinite(value)) return 0.0;  // JSON has no NaN or infinity; store a harmless zero
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

void ThrowType(std::string_view key, std::string_view expected, const Json& got) {
    throw JsonError("JSON key \"" + std::string(key) + "\": expected " + std::string(expected) + ", found " +
                    std::string(got.type_name()));
}

Json Parse(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        throw JsonError(std::string("JSON syntax: ") + e.what());
    }
}

}  // namespace engine::json
