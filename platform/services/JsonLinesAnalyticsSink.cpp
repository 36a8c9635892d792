/*
 * Turns an analytics event into one line of JSON and appends it to a file. Write gets the line
 * from ToLine, which converts each parameter with ParameterJson and the time with IsoUtc. The
 * ordered JSON type keeps keys as they are inserted here, so a line reads name, parameters, time.
 */
#include "platform/services/JsonLinesAnalyticsSink.h"

#include <ctime>
#include <fstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

Json ParameterJson(const AnalyticsParameter& parameter) {
    Json j = Json::object();
    j["name"] = parameter.name;
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                j["type"] = "string";
            } else if constexpr (std::is_same_v<T, double>) {
                // JSON has no NaN or infinity and the library dumps them as null; the tag then
                // still shows that the value was a double.
                j["type"] = "double";
            } else {
                j["type"] = "int64";
            }
            j["value"] = value;
        },
        parameter.value);
    return j;
}

}  // namespace

std::string JsonLinesAnalyticsSink::IsoUtc(Clock::Ticks ticks) {
    std::time_t seconds = static_cast<std::time_t>(Clock::ToUnixSeconds(ticks));
    // The ticks beyond the whole second. Dividing them by the ticks per millisecond truncates, so
    // a remainder of 0.9996 s prints as 999 and never carries into the seconds.
    Clock::Ticks rest = ticks - Clock::FromUnixSeconds(seconds);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, rest / (Clock::kTicksPerSecond / 1000));
}

std::string JsonLinesAnalyticsSink::ToLine(const AnalyticsEvent& event) {
    Json j = Json::object();
    j["name"] = event.name;
    j["parameters"] = Json::array();
    for (const auto& parameter : event.parameters) j["parameters"].push_back(ParameterJson(parameter));
    j["time"] = IsoUtc(event.utcTicks);
    // Texts from outside (ad networks) may not be valid UTF-8: replace, never fail the line.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void JsonLinesAnalyticsSink::Write(const AnalyticsEvent& event) {
    std::error_code ec;
    // The error code is not checked: if the folder is still missing, the open below fails and
    // Write throws.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << ToLine(event) << '\n';
    // Closing flushes the buffer, so a write that fails only at that point, as on a full disk, is
    // seen by the test below.
    out.close();
    if (!out) throw AnalyticsError("cannot append to " + file_.string());
}

}  // namespace engine
