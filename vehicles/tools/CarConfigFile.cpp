/*
 * Stores car configurations as JSON text files and reads them back. Reading a file ends in
 * ParseCarConfig, which also serves text from elsewhere, so both routes share one parser and one
 * error message. Failures are logged here and reach the caller as false or an empty optional.
 */
#include "vehicles/tools/CarConfigFile.h"

#include "data/CatalogueFile.h"
#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

namespace baton {

std::filesystem::path CarConfigFolder() { return engine::DataDir() / "CarConfigs"; }

std::filesystem::path CarConfigFilePath(const std::string& id) { return CarConfigFolder() / (id + ".cfg"); }

bool WriteCarConfigFile(const CarConfig& config, const std::filesystem::path& file) {
    std::error_code ec;
    // With an error code this call does not throw; the code is not looked at, because a missing
    // folder makes the write below fail and report.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!WriteTextFile(file, engine::json::Write(config, true) + "\n", error)) {
        engine::log::Error("Car config file {} not written: {}", file.string(), error);
        return false;
    }
    return true;
}

std::optional<CarConfig> ParseCarConfig(const std::string& text, const std::string& name) {
    CarConfig config;
    std::string error;
    // The record is filled in place, so after a failure it may be half read and is dropped.
    if (!engine::json::TryRead(text, config, &error)) {
        engine::log::Error("Car config {} could not be read: {}", name, error);
        return std::nullopt;
    }
    return config;
}

std::optional<CarConfig> ReadCarConfigFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::string text, error;
    if (!ReadTextFile(file, text, error)) {
        engine::log::Error("Car config file {} could not be read: {}", file.string(), error);
        return std::nullopt;
    }
    // The prefix makes the parser's message name a file, as in "Car config file <path> could not
    // be read".
    return ParseCarConfig(text, "file " + file.string());
}

}  // namespace baton
