/*
 * Overlays two environment variables on the default settings of the local ads network; both
 * parsers write their output only once the whole text is accepted, so a rejected value leaves the
 * default standing and can be logged next to it.
 */
#include "platform/ads/LocalAdsSettings.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace engine {
namespace {

/// A positive number of seconds, or false.
bool ParseSeconds(std::string_view text, double& seconds) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check rejects "5s".
    // Writing the test as !(value > 0.0) also rejects NaN, which a plain value <= 0.0 would let
    // through.
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0.0) || value > 3600.0) return false;
    seconds = value;
    return true;
}

}  // namespace

bool LocalAdsSettings::ParseFill(std::string_view text, LocalAdsFill& fill) {
    if (text == "fill") {
        fill = LocalAdsFill::Fill;
    } else if (text == "nofill") {
        fill = LocalAdsFill::NoFill;
    } else if (text == "fail") {
        fill = LocalAdsFill::Fail;
    } else {
        return false;
    }
    return true;
}

LocalAdsSettings LocalAdsSettings::FromEnvironment() {
    LocalAdsSettings settings;
    if (const char* fill = std::getenv("BATON_ADS_FILL"); fill && !ParseFill(fill, settings.fill)) {
        log::Error("BATON_ADS_FILL=\"{}\" is not fill, nofill or fail; the local ads network fills", fill);
    }
    if (const char* seconds = std::getenv("BATON_ADS_VIDEO_SECONDS");
        seconds && !ParseSeconds(seconds, settings.videoSeconds)) {
        log::Error("BATON_ADS_VIDEO_SECONDS=\"{}\" is not a number of seconds up to 3600; videos last {} s", seconds,
                   settings.videoSeconds);
    }
    return settings;
}

}  // namespace engine
