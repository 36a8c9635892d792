/*
 * Builds catalogue paths and moves whole texts between disk and memory, reporting failure through
 * the return value and an error text.
 */
#include "data/CatalogueFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace baton {

std::filesystem::path CataloguePath(const std::filesystem::path& contentDir, std::string_view fileName) {
    return contentDir / "catalogues" / (std::string(fileName) + ".json");
}

bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::error_code ec;
    // The error_code overload yields false instead of throwing; a directory is refused here too.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file passes: inserting no characters sets the fail bit on buffer, not on in, so the
    // result is an empty text.
    if (!in) {
        error = "cannot be read";
        return false;
    }
    text = buffer.str();
    return true;
}

bool WriteTextFile(const std::filesystem::path& file, std::string_view text, std::string& error) {
    std::filesystem::path temp = file;
    // "X.json" is written as "X.json.tmp" in the same folder, which keeps the rename within one
    // directory.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes buffered data, so a late write error shows in the check below, before
        // the old file is replaced.
        out.close();
        if (!out) {
            error = "cannot be written";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = "cannot be replaced";
        return false;
    }
    return true;
}

}  // namespace baton
