#pragma once
/// Car configuration files of the developer tools: one file per car model, "<id>.cfg" in the
/// folder "CarConfigs" of the data folder (made when missing), holding the indented JSON of a
/// CarConfig record.
#include <filesystem>
#include <optional>
#include <string>

#include "data/CarConfig.h"

namespace baton {

/// `<data folder>/CarConfigs`.
std::filesystem::path CarConfigFolder();
/// `<data folder>/CarConfigs/<id>.cfg`.
std::filesystem::path CarConfigFilePath(const std::string& id);

/// Writes `config` to `file`, replacing it. False with "Car config file <file> not written:
/// <reason>" in the log when it cannot be written.
bool WriteCarConfigFile(const CarConfig& config, const std::filesystem::path& file);
/// The record in `file`. Nothing, with "Car config file <file> could not be read: <reason>" in
/// the log, when it cannot be read or is not a car configuration (bad JSON, a value of the
/// wrong type). A missing file is nothing without a log line.
std::optional<CarConfig> ReadCarConfigFile(const std::filesystem::path& file);
/// The record in `text` (a text asset); nothing with "Car config <name> could not be read:
/// <reason>" in the log when it is not a car configuration.
std::optional<CarConfig> ParseCarConfig(const std::string& text, const std::string& name);

}  // namespace baton
