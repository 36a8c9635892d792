/*
 * Checks how the data folder is chosen and what happens when it cannot be made. A folder given to
 * SetDataDir comes first, then BATON_DATA_DIR, then XDG_DATA_HOME, then .local/share under HOME.
 * The choice and the environment belong to the process, so the order of the set and unset calls
 * matters within each test.
 */
#include "platform/core/DataDir.h"

#include "platform/core/LogCapture.h"
#include "platform/store/SettingsStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace engine {
namespace {

TEST(DataDir, ExplicitFolderWinsOverTheEnvironmentAndIsCreated) {
    test::TempDir temp;
    setenv("BATON_DATA_DIR", (temp.Path() / "env").c_str(), 1);
    // An empty path clears the explicit choice, so the next DataDir call consults the environment.
    SetDataDir({});
    EXPECT_EQ(DataDir(), temp.Path() / "env");
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "env"));

    SetDataDir(temp.Path() / "given" / "nested");
    EXPECT_EQ(DataDir(), temp.Path() / "given" / "nested");
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "given" / "nested"));

    SetDataDir({});
    unsetenv("BATON_DATA_DIR");
    // A relative XDG_DATA_HOME is skipped, which is why the next check lands under HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", temp.Path().c_str(), 1);
    EXPECT_EQ(DataDir(), temp.Path() / ".local" / "share" / "baton");
    setenv("XDG_DATA_HOME", (temp.Path() / "xdg").c_str(), 1);
    EXPECT_EQ(DataDir(), temp.Path() / "xdg" / "baton");
    unsetenv("XDG_DATA_HOME");
}

TEST(DataDir, AFolderThatCannotBeCreatedIsReportedOncePerFolder) {
    test::TempDir temp;
    std::ofstream(temp.Path() / "file") << "in the way";
    // The parent is a regular file, so creating this folder must fail whatever the user's
    // permissions.
    const auto broken = temp.Path() / "file" / "data";
    LogCapture capture;
    auto reports = [&] {
        auto lines = capture.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.find("Cannot create the data folder") == 0; });
    };

    SetDataDir(broken);
    for (int save = 0; save < 3; ++save) {
        SettingsStore::Shared().SetString("key", "value");
    }
    EXPECT_EQ(reports(), 1);

    SetDataDir(temp.Path() / "file" / "other");
    DataDir();
    EXPECT_EQ(reports(), 2);  // another folder is another report

    // Once the folder can be made it is no longer "reported", so breaking it again logs again.
    std::filesystem::remove(temp.Path() / "file");
    SetDataDir(broken);
    DataDir();
    // DataDir has just made "file" a directory, so it has to be removed before a plain file can
    // take its name again.
    std::filesystem::remove_all(temp.Path() / "file");
    std::ofstream(temp.Path() / "file") << "in the way again";
    DataDir();
    EXPECT_EQ(reports(), 3);

    SettingsStore::CloseShared();
    SetDataDir({});
}

}  // namespace
}  // namespace engine
