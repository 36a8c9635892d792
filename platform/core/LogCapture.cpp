/*
 * Records log messages by attaching its own sink to the engine's log for as long as the capture
 * lives. Queries work on a snapshot copied under the sink's lock, so other threads may go on
 * logging while the copy is searched.
 */
#include "platform/core/LogCapture.h"

#include "platform/core/LogSinks.h"

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <mutex>

namespace engine {

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<Entry> Snapshot() {
        std::lock_guard lock(mutex_);
        return entries;
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        entries.clear();
    }

protected:
    // The base sink already holds mutex_ when it calls this, so locking it again here would
    // deadlock. The payload only views the message's buffer, hence the copy into a string.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        entries.push_back({ToLevel(msg.level), std::string(msg.payload.data(), msg.payload.size())});
    }

    void flush_() override {}

private:
    static log::Level ToLevel(spdlog::level::level_enum level) {
        // Critical ranks above err and so also reads as Error; trace and debug end up as Info.
        if (level >= spdlog::level::err) {
            return log::Level::Error;
        }
        return level == spdlog::level::warn ? log::Level::Warn : log::Level::Info;
    }

    std::vector<Entry> entries;
};

LogCapture::LogCapture() : sink(std::make_shared<Sink>()) { log::AddSink(sink); }

LogCapture::~LogCapture() { log::RemoveSink(sink); }

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> lines;
    for (auto& entry : sink->Snapshot()) {
        lines.push_back(std::move(entry.text));
    }
    return lines;
}

std::vector<LogCapture::Entry> LogCapture::Entries() const { return sink->Snapshot(); }

bool LogCapture::Contains(std::string_view text) const {
    const auto entries = sink->Snapshot();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.text.find(text) != std::string::npos; });
}

bool LogCapture::Contains(log::Level level, std::string_view text) const {
    const auto entries = sink->Snapshot();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.level == level && e.text.find(text) != std::string::npos; });
}

void LogCapture::Clear() { sink->Clear(); }

}  // namespace engine
