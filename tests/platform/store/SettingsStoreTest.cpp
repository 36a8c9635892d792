/*
 * Checks that SettingsStore keeps typed values in an SQLite file and copes when that file can't be
 * used. Most tests write through one store and read through a second one on the same path, so the
 * values must have reached the disk. An unreadable file is moved aside and replaced, whereas a
 * location where no file can be made leaves the store in memory, with writes that work but return
 * false. The last test covers the shared store, which follows the process-wide data folder.
 */
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/core/DataDir.h"
#include "platform/core/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    // Binary mode keeps line-end translation from altering bytes that are compared exactly.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Files beside `file` whose names mark them as moved aside.
std::vector<fs::path> AsideFiles(const fs::path& file) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        std::string name = entry.path().filename().string();
        // SQLite may keep -wal and -shm files beside a database; they are left out so that one
        // moved store counts once.
        if (name.starts_with(file.filename().string() + ".unreadable-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in declaration
    // order.
    fs::path file = dir.Path() / SettingsStore::kFileName;
};

TEST_F(SettingsStoreTest, ValuesKeepTheirKindAndSurviveReopening) {
    {
        SettingsStore store(file);
        EXPECT_TRUE(store.SetString("name", "Player12345"));
        EXPECT_TRUE(store.SetInt("level", -7));
        EXPECT_TRUE(store.SetFloat("volume", 0.25));
        EXPECT_TRUE(store.SetString("empty", ""));
    }
    // The first store was closed at the end of the block above, so these values can't come from
    // its memory.
    SettingsStore store(file);
    EXPECT_EQ(store.GetString("name"), "Player12345");
    EXPECT_EQ(store.GetInt("level"), -7);
    EXPECT_EQ(store.GetFloat("volume"), 0.25);
    // An empty string is a stored value, not an absent one.
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty"), "");
    // A value of another kind reads as absent; an integer also reads as a float.
    EXPECT_EQ(store.GetInt("name"), std::nullopt);
    EXPECT_EQ(store.GetString("level"), std::nullopt);
    EXPECT_EQ(store.GetFloat("level"), -7.0);
    EXPECT_EQ(store.GetString("missing"), std::nullopt);
    EXPECT_FALSE(store.HasKey("missing"));
}

TEST_F(SettingsStoreTest, TextWithQuotesNulsAndLargeSizeIsStoredExactly) {
    std::string text = "it's \"quoted\"; DROP TABLE settings; --";
    // The explicit length 4 keeps the leading NUL; from the literal alone the string would end at
    // once and be empty.
    text += std::string("\0mid", 4) + std::string(200000, 'x');
    SettingsStore store(file);
    // The key holds quote and comment marks as well, so both key and value must reach SQL as data
    // and not as part of the statement.
    ASSERT_TRUE(store.SetString("key'); --", text));
    EXPECT_EQ(store.GetString("key'); --"), text);
    EXPECT_TRUE(store.SetString("other", "still works"));
}

TEST_F(SettingsStoreTest, OverwriteDeleteAndDeleteAll) {
    SettingsStore store(file);
    store.SetString("a", "1");
    // Changes the kind as well as the value: "a" was a string and now reads as an integer.
    store.SetInt("a", 2);
    EXPECT_EQ(store.GetInt("a"), 2);
    store.SetString("b", "x");
    EXPECT_TRUE(store.DeleteKey("a"));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.Save());
    // The first store is still open here, so two stores must be able to share the file.
    SettingsStore reopened(file);
    EXPECT_FALSE(reopened.HasKey("b"));
}

TEST_F(SettingsStoreTest, WritesAreInTheMainFileAfterSave) {
    {
        SettingsStore store(file);
        store.SetString("k", "v");
        ASSERT_TRUE(store.Save());
        // Copy while the store is open: after Save the file alone holds every write.
        fs::copy_file(file, dir.Path() / "copy.sqlite");
    }
    SettingsStore copy(dir.Path() / "copy.sqlite");
    EXPECT_EQ(copy.GetString("k"), "v");
}

TEST_F(SettingsStoreTest, UnreadableFileIsMovedAsideAndAFreshStoreUsed) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The explicit length 16 keeps the NUL that ends SQLite's header text.
    const Case cases[] = {
        {"plain text", "this is not a database at all, just some text that is long enough"},
        // A real header followed by garbage pages.
        {"damaged database", std::string("SQLite format 3\0", 16) + std::string(8192, '\x5a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so AsideFiles can't find the file left by the previous
        // one.
        test::TempDir caseDir;
        fs::path caseFile = caseDir.Path() / SettingsStore::kFileName;
        std::ofstream(caseFile, std::ios::binary) << c.bytes;
        LogCapture log;

        SettingsStore store(caseFile);

        EXPECT_FALSE(store.InMemory());
        EXPECT_TRUE(log.Contains(log::Level::Error, "moved aside"));
        auto aside = AsideFiles(caseFile);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadAll(aside[0]), c.bytes);  // kept, byte for byte
        EXPECT_TRUE(store.SetString("k", "v"));
        SettingsStore reopened(caseFile);
        EXPECT_EQ(reopened.GetString("k"), "v");
    }
}

TEST_F(SettingsStoreTest, APathThatIsAFolderIsMovedAsideToo) {
    fs::create_directory(file);
    LogCapture log;
    SettingsStore store(file);
    EXPECT_TRUE(log.Contains(log::Level::Error, "moved aside"));
    EXPECT_EQ(AsideFiles(file).size(), 1u);
    EXPECT_TRUE(store.SetInt("k", 1));
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(SettingsStoreTest, UnusableLocationFallsBackToMemoryWithALogLine) {
    LogCapture log;
    // The parent folders don't exist and aren't created, so there is neither a file to move aside
    // nor a place for a new one.
    SettingsStore store(dir.Path() / "no" / "such" / "folder" / "settings.sqlite");
    EXPECT_TRUE(store.InMemory());
    EXPECT_TRUE(log.Contains(log::Level::Error, "kept in memory"));
    // The session keeps working on the values, but no write claims to be durable.
    EXPECT_FALSE(store.SetString("k", "v"));
    EXPECT_EQ(store.GetString("k"), "v");
    EXPECT_FALSE(store.SetInt("i", 1));
    // The key does go, as the next check shows; false only says that the change isn't on disk.
    EXPECT_FALSE(store.DeleteKey("k"));
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_FALSE(store.DeleteAll());
    EXPECT_FALSE(store.Save());
}

TEST_F(SettingsStoreTest, SharedStoreFollowsTheDataDirectory) {
    test::TempDir other;
    SetDataDir(dir.Path());
    SettingsStore::Shared().SetString("where", "first");
    SetDataDir(other.Path());
    EXPECT_FALSE(SettingsStore::Shared().HasKey("where"));
    EXPECT_EQ(SettingsStore::Shared().File(), other.Path() / SettingsStore::kFileName);
    SetDataDir(dir.Path());
    EXPECT_EQ(SettingsStore::Shared().GetString("where"), "first");
    // Closes the shared store while its folder still exists, then resets the data folder so later
    // tests don't inherit a temporary path.
    SettingsStore::CloseShared();
    SetDataDir({});
}

}  // namespace
}  // namespace engine
