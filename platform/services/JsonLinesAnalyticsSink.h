#pragma once
/// The analytics sink of a real run: appends one JSON line per event to a file, e.g.
///   {"name":"ad_impression","parameters":[{"name":"revenue","type":"double","value":0.01}],
///    "time":"2026-05-01T12:00:00.000Z"}
/// (on one line). Parameter types are "string", "double" or "int64"; the time is UTC, ISO 8601,
/// millisecond precision. The file is opened for each event, so nothing is lost when the game
/// stops, and it is created (with its folder) on first use.
#include <filesystem>
#include <string>

#include "platform/services/AnalyticsEvent.h"

namespace engine {

class JsonLinesAnalyticsSink : public AnalyticsSink {
public:
    explicit JsonLinesAnalyticsSink(std::filesystem::path file) : file_(std::move(file)) {}

    /// Raises AnalyticsError when the line cannot be appended.
    void Write(const AnalyticsEvent& event) override;

    /// The event as its JSON line (without the line break).
    static std::string ToLine(const AnalyticsEvent& event);
    /// `ticks` as "YYYY-MM-DDThh:mm:ss.mmmZ".
    static std::string IsoUtc(Clock::Ticks ticks);

    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace engine
