/*
 * Runs the `profile` import, export and reset commands in-process and checks their exit codes,
 * their output and what is left in the settings store. Run() builds a new CLI app for each call
 * and points it at the test's data folder; Stored() then looks into the store directly through
 * PrefsHelper. The store and the data directory are shared by the whole process, so a test reads
 * the store only after a Run(), and the fixture's destructor releases both.
 */
#include "app/tool/ProfileCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "data/C.h"
#include "data/PrefsHelper.h"
#include "platform/core/DataDir.h"
#include "platform/store/SettingsStore.h"
#include "tests/support/TempDir.h"
#include "tests/support/data/PlayerSaveFixture.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

using test::ReadFileText;
using test::SampleProfileFile;

class ProfileCommandsTest : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the store is closed while its
    // temporary folder still exists.
    ~ProfileCommandsTest() override {
        engine::SettingsStore::CloseShared();
        engine::SetDataDir({});
    }

    /// Runs `baton-tool profile <args> --data-dir <dataDir>` (the test's folder by default);
    /// returns the exit code and fills `out` and `error`.
    int Run(std::vector<std::string> args, fs::path dataDir = {}) {
        // Cleared on each call, so `out` holds the text of the last command only; `error` changes
        // only when parsing throws.
        out.str("");
        CLI::App app("baton-tool");
        AddProfileCommands(app, out);
        args.insert(args.begin(), "profile");
        args.push_back("--data-dir");
        args.push_back((dataDir.empty() ? dir.Path() : dataDir).string());
        std::reverse(args.begin(), args.end());  // CLI11 takes the arguments last first
        try {
            app.parse(args);
        } catch (const CLI::ParseError& e) {
            error = e.what();
            return e.get_exit_code();
        }
        return 0;
    }

    fs::path Write(const std::string& name, const std::string& text) {
        // Input files live in a folder of their own, apart from the data folder that holds the
        // store.
        fs::path file = files.Path() / name;
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before a command reads it.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::string Stored() {
        std::string text;
        PrefsHelper::LoadString(C::PlayerSavePrefsKey, text);
        return text;
    }

    engine::test::TempDir dir;
    engine::test::TempDir files;
    std::ostringstream out;
    std::string error;
};

TEST_F(ProfileCommandsTest, SampleProfileImportedAndExportedComesBackByteForByte) {
    // With an empty sample the final comparison would prove nothing.
    ASSERT_FALSE(ReadFileText(SampleProfileFile()).empty());
    ASSERT_EQ(Run({"import", SampleProfileFile().string()}), 0) << error;
    ASSERT_EQ(Run({"export"}), 0) << error;
    EXPECT_EQ(out.str(), ReadFileText(SampleProfileFile()));
}

TEST_F(ProfileCommandsTest, ImportStoresTheCanonicalForm) {
    // Loose spacing, the name first, no hardMoney and a key the profile does not know.
    fs::path file = Write("loose.json", "{ \"name\" : \"Ann\",\n  \"softMoney\": 5, \"legacyKey\": [1] }\n");
    ASSERT_EQ(Run({"import", file.string()}), 0) << error;
    std::string stored = Stored();
    EXPECT_EQ(stored.find("legacyKey"), std::string::npos);
    // rfind with position 0 tests the start of the text: softMoney now comes first, and the absent
    // hardMoney is written as 0.
    EXPECT_EQ(stored.rfind(R"({"softMoney":5,"hardMoney":0,)", 0), 0u) << stored;
    EXPECT_NE(stored.find(R"("name":"Ann")"), std::string::npos);
}

TEST_F(ProfileCommandsTest, ExportWithoutAStoredProfileExitsWithThree) {
    EXPECT_EQ(Run({"export"}), 3);
    EXPECT_NE(error.find("No profile"), std::string::npos);
    EXPECT_EQ(out.str(), "");
}

TEST_F(ProfileCommandsTest, BadImportFileFailsAndLeavesTheStoreUntouched) {
    ASSERT_EQ(Run({"import", SampleProfileFile().string()}), 0);
    // A valid profile is stored first, so a failed import that wrote or cleared anything would
    // show.
    const std::string before = Stored();
    fs::create_directory(files.Path() / "folder");
    const std::pair<const char*, fs::path> cases[] = {
        {"not JSON", Write("a.json", "{\"softMoney\":")},
        {"not an object", Write("b.json", "[1,2]")},
        {"wrong type", Write("c.json", R"({"softMoney":"plenty"})")},
        {"empty file", Write("d.json", "")},
        {"missing file", files.Path() / "nope.json"},
        {"a folder", files.Path() / "folder"},
    };
    for (const auto& [what, file] : cases) {
        EXPECT_EQ(Run({"import", file.string()}), 2) << what;
        EXPECT_FALSE(error.empty()) << what;
        // Compared after every case, so a failure names the file that caused it.
        EXPECT_EQ(Stored(), before) << what;
    }
}

TEST_F(ProfileCommandsTest, ResetRemovesEveryKey) {
    ASSERT_EQ(Run({"import", SampleProfileFile().string()}), 0);
    // A key outside the profile, to show that reset clears more than the profile itself.
    PrefsHelper::SaveInt("other", 1);
    ASSERT_EQ(Run({"reset"}), 0) << error;
    EXPECT_FALSE(PrefsHelper::HasKey("other"));
    // The same exit code as for a store that never held a profile.
    EXPECT_EQ(Run({"export"}), 3);
}

TEST_F(ProfileCommandsTest, UnusableDataDirectoryIsAnErrorNotASilentSuccess) {
    fs::path blocked = files.Path() / "blocked";
    // A regular file at this path keeps a folder from being created there.
    std::ofstream(blocked) << "a file where the data folder should be";
    // The profile itself is valid, so the data folder is the only cause; the code is 1, not the 2
    // of a bad import file.
    EXPECT_EQ(Run({"import", SampleProfileFile().string()}, blocked), 1);
    EXPECT_NE(error.find("cannot be used"), std::string::npos) << error;
}

}  // namespace
}  // namespace baton
