/*
 * Parses a window size such as "1280x720" by splitting it at the first x, in either case, and
 * range-checking both halves.
 */
#include "platform/app/AppOptions.h"

#include <charconv>

namespace engine {

namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;

std::optional<int> Side(std::string_view text) {
    int value = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc() || end != text.data() + text.size() || value < kMinSide || value > kMaxSide) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return std::nullopt;
    }
    const auto w = Side(std::string_view(text).substr(0, x));
    // "1280x720x2" splits into "1280" and "720x2"; Side then rejects the second half because
    // parsing stops before its end.
    const auto h = Side(std::string_view(text).substr(x + 1));
    if (!w || !h) {
        return std::nullopt;
    }
    return std::pair{*w, *h};
}

}  // namespace engine
