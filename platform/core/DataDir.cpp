#include "platform/core/DataDir.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <mutex>
#include <set>
#include <system_error>

namespace engine {
namespace {

struct Chosen {
    std::mutex mutex;
    std::filesystem::path path;
    /// Folders whose creation failed and was logged; a folder leaves the set once it exists,
    /// so a later failure is reported again. Every store access asks for the folder, and a
    /// broken one must not repeat its error on each save.
    std::set<std::filesystem::path> reportedFailures;
};

Chosen& TheChosen() {
    static Chosen chosen;
    return chosen;
}

std::filesystem::path FromVariable(const char* name) {
    const char* value = std::getenv(name);
    return (value != nullptr) ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path FromEnvironment() {
    if (auto own = FromVariable("BATON_DATA_DIR"); !own.empty()) {
        return own;
    }
    // XDG asks to ignore a relative data home.
    if (auto xdg = FromVariable("XDG_DATA_HOME"); xdg.is_absolute()) {
        return xdg / "baton";
    }
    if (auto home = FromVariable("HOME"); !home.empty()) {
        return home / ".local" / "share" / "baton";
    }
    return std::filesystem::current_path() / "baton-data";
}

/// Creates the folder when missing; logs a failure once per folder (see reportedFailures).
void Ensure(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    auto& chosen = TheChosen();
    std::lock_guard lock(chosen.mutex);
    if (!error) {
        chosen.reportedFailures.erase(path);
        return;
    }
    if (chosen.reportedFailures.insert(path).second) {
        log::Error("Cannot create the data folder {}: {}", path.string(), error.message());
    }
}

}  // namespace

std::filesystem::path DataDir() {
    std::filesystem::path path;
    {
        auto& chosen = TheChosen();
        std::lock_guard lock(chosen.mutex);
        path = chosen.path;
    }
    if (path.empty()) {
        path = FromEnvironment();
    }
    Ensure(path);
    return path;
}

void SetDataDir(const std::filesystem::path& path) {
    auto& chosen = TheChosen();
    std::lock_guard lock(chosen.mutex);
    chosen.path = path;
}

}  // namespace engine
