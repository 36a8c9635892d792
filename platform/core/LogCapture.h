#pragma once
// Records the text of every log message written while it is alive (RAII).
// Several captures may be alive at once; each sees every message. Used by tests
// to assert on the exact texts the game logs.

#include "platform/core/Log.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LogCapture {
public:
    /// One recorded message: its level and its formatted text (no time or level prefix).
    struct Entry {
        log::Level level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Texts of every message recorded so far, oldest first.
    std::vector<std::string> Lines() const;
    /// Every message recorded so far with its level, oldest first.
    std::vector<Entry> Entries() const;
    /// True when some recorded message contains `text`.
    bool Contains(std::string_view text) const;
    /// True when some message recorded at `level` contains `text`.
    bool Contains(log::Level level, std::string_view text) const;
    /// Forgets every message recorded so far.
    void Clear();

    class Sink;

private:
    std::shared_ptr<Sink> sink;
};

}  // namespace engine
