#pragma once
/// Reading and writing catalogue files: one JSON record per catalogue, in
/// `<content>/catalogues/<kFileName>.json`, written indented so designers can diff them.
///
/// Failures (missing file, unreadable file, bad JSON, a value of the wrong type) are logged as
/// "Catalogue <path>: <reason>" and leave the catalogue in memory unchanged.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

namespace baton {

/// `<contentDir>/catalogues/<fileName>.json`.
std::filesystem::path CataloguePath(const std::filesystem::path& contentDir, std::string_view fileName);

/// Whole file as text. False (with `error` set) when it cannot be read.
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error);
/// Replaces the file with `text` (written beside it, then renamed over it, so a failed write
/// never leaves half a file). False (with `error` set) on failure.
bool WriteTextFile(const std::filesystem::path& file, std::string_view text, std::string& error);

/// Reads `file` into `catalogue`; on failure sets `error` and leaves `catalogue` unchanged.
template <engine::json::Record T>
bool TryLoadCatalogue(const std::filesystem::path& file, T& catalogue, std::string& error) {
    std::string text;
    return ReadTextFile(file, text, error) && engine::json::TryRead(text, catalogue, &error);
}

/// Reads `file` into `catalogue`; on failure logs the reason and leaves `catalogue` unchanged.
template <engine::json::Record T>
bool LoadCatalogue(const std::filesystem::path& file, T& catalogue) {
    std::string error;
    if (!TryLoadCatalogue(file, catalogue, error)) {
        engine::log::Error("Catalogue {}: {}", file.string(), error);
        return false;
    }
    return true;
}

/// Writes `catalogue` to `file`, indented; on failure sets `error`.
template <engine::json::Record T>
bool TrySaveCatalogue(const std::filesystem::path& file, const T& catalogue, std::string& error) {
    return WriteTextFile(file, engine::json::Write(catalogue, true) + "\n", error);
}

/// Writes `catalogue` to `file`, indented; on failure logs the reason.
template <engine::json::Record T>
bool SaveCatalogue(const std::filesystem::path& file, const T& catalogue) {
    std::string error;
    if (!TrySaveCatalogue(file, catalogue, error)) {
        engine::log::Error("Catalogue {}: {}", file.string(), error);
        return false;
    }
    return true;
}

}  // namespace baton
