#pragma once
// The engine's log: three levels (information, warning, error) over spdlog.
// Every message is formatted with fmt-style format strings and written to
// standard error; a LogCapture (LogCapture.h) also records the message texts
// while it is alive, so tests can read what the game logged.
// Safe to call from any thread.

#include <fmt/format.h>

#include <string_view>
#include <utility>

namespace engine::log {

enum class Level { Info, Warn, Error };

/// Writes one already formatted message at the given level.
void Write(Level level, std::string_view message);

template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void Warn(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Warn, fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace engine::log
