#include "platform/core/DataDir.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

struct Chosen {
    std::mutex mutex;
    std::filesystem::path path;
};

Chosen& TheChosen()
{
    static Chosen chosen;
    return chosen;
}

std::filesystem::path FromVariable(const char* name)
{
    const char* value = std::getenv(name);
    return (value != nullptr) ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path FromEnvironment()
{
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

void Ensure(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        log::Error("Cannot create the data folder {}: {}", path.string(), error.message());
    }
}

}  // namespace

std::filesystem::path DataDir()
{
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

void SetDataDir(const std::filesystem::path& path)
{
    auto& chosen = TheChosen();
    std::lock_guard lock(chosen.mutex);
    chosen.path = path;
}

}  // namespace engine
