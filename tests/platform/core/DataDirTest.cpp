#include "platform/core/DataDir.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

TEST(DataDir, ExplicitFolderWinsOverTheEnvironmentAndIsCreated)
{
    test::TempDir temp;
    setenv("BATON_DATA_DIR", (temp.Path() / "env").c_str(), 1);
    SetDataDir({});
    EXPECT_EQ(DataDir(), temp.Path() / "env");
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "env"));

    SetDataDir(temp.Path() / "given" / "nested");
    EXPECT_EQ(DataDir(), temp.Path() / "given" / "nested");
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "given" / "nested"));

    SetDataDir({});
    unsetenv("BATON_DATA_DIR");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", temp.Path().c_str(), 1);
    EXPECT_EQ(DataDir(), temp.Path() / ".local" / "share" / "baton");
    setenv("XDG_DATA_HOME", (temp.Path() / "xdg").c_str(), 1);
    EXPECT_EQ(DataDir(), temp.Path() / "xdg" / "baton");
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace engine
