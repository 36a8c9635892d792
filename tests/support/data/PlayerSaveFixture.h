#pragma once
// A test fixture for code that uses the profile: the settings store in a fresh temporary data
// folder, no profile instance, and a UTC clock the test sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/PlayerSave.h"
#include "platform/core/Clock.h"
#include "platform/core/DataDir.h"
#include "platform/store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace baton::test {

/// The file holding the one-line sample profile (a fresh profile named "Player12345").
inline std::filesystem::path SampleProfileFile() {
    const char* source = std::getenv("BATON_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests/data/PlayerSaveSample.json";
}

inline std::string ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The sample profile's line, without its newline.
inline std::string SampleProfileText() {
    std::string text = ReadFileText(SampleProfileFile());
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

class PlayerSaveFixture : public ::testing::Test {
protected:
    PlayerSaveFixture() {
        engine::SetDataDir(dir.Path());
        engine::SettingsStore::CloseShared();
        PlayerSave::ResetInstance();
        engine::Clock::SetSourceForTests([this] { return now; });
    }
    ~PlayerSaveFixture() override {
        engine::Clock::ResetSource();
        PlayerSave::ResetInstance();
        engine::SettingsStore::CloseShared();
        engine::SetDataDir({});
    }

    /// The UTC time the clock reads; starts at 2026-01-01 00:00:00.
    engine::Clock::Ticks now = engine::Clock::FromUnixSeconds(1'767'225'600);
    engine::test::TempDir dir;
};

}  // namespace baton::test
