#pragma once
// A fresh, empty folder under the system temporary folder, removed with all its
// contents when the TempDir is destroyed.

#include <filesystem>

namespace engine::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace engine::test
