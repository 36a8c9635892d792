// The real baton-tool executable, run as a support person or a content script would: exit codes
// and standard output are what those callers see, so they are checked at the process boundary.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "data/CarCostsSO.h"
#include "data/CatalogueFile.h"
#include "data/NameConfigSO.h"
#include "tests/support/TempDir.h"
#include "tests/support/data/PlayerSaveFixture.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

// What a caller can observe of one tool run. The exit code starts at -1, which no real exit status
// (0 to 255) can equal, so a run that never started cannot pass for one of the tool's own codes.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class BatonToolProcessTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test goes on to run a shell
    // command built from an empty or wrong tool path.
    void SetUp() override {
        const char* binary = std::getenv("BATON_BINARY_DIR");
        ASSERT_NE(binary, nullptr) << "BATON_BINARY_DIR is set by the test runner";
        tool = fs::path(binary) / "app" / "baton-tool";
        ASSERT_TRUE(fs::is_regular_file(tool)) << tool;
    }

    /// Runs `baton-tool <args>` through the shell; stdout is read whole, stderr goes to a file.
    Outcome Run(const std::string& args) {
        fs::path errFile = dir.Path() / "stderr.txt";
        // The tool and the stderr file are quoted here, but `args` goes to the shell as it is, to
        // be split into words. Callers therefore put their own single quotes around each path they
        // pass. stderr needs the file because popen gives only one pipe.
        std::string command = "'" + tool.string() + "' " + args + " 2>'" + errFile.string() + "'";
        Outcome outcome;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return outcome;
        char buffer[4096];
        // The loop drains the pipe before the process is waited for, otherwise a tool with much
        // output would block on a full pipe. Appending by length keeps short reads exact, since
        // fread adds no terminator.
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.out.append(buffer, n);
        // pclose waits for the process to end, so the stderr file is complete when it is read
        // below.
        int status = pclose(pipe);
        // pclose returns a wait status, not the exit code: on Linux an exit with 3 arrives as 768
        // (3 * 256) and WEXITSTATUS turns it back into 3. An abnormal end of the shell is reported
        // as -1.
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.err = test::ReadFileText(errFile);
        return outcome;
    }

    std::string data() const { return (dir.Path() / "data").string(); }

    // gtest builds a new fixture for each test, so one test's profile store and copied content are
    // not seen by another.
    engine::test::TempDir dir;
    fs::path tool;
};

// The steps build on each other through one data directory. Each Run is a separate process, so a
// profile can only get from the import to the export through what was stored there; reordering the
// steps changes the expected codes.
TEST_F(BatonToolProcessTest, ProfileExportImportAndResetReportThroughExitCodesAndStdout) {
    const std::string sample = test::ReadFileText(test::SampleProfileFile());
    const std::string dataDir = " --data-dir '" + data() + "'";

    EXPECT_EQ(Run("profile export" + dataDir).exitCode, 3);  // nothing stored yet

    ASSERT_EQ(Run("profile import '" + test::SampleProfileFile().string() + "'" + dataDir).exitCode, 0);
    Outcome exported = Run("profile export" + dataDir);
    EXPECT_EQ(exported.exitCode, 0);
    EXPECT_EQ(exported.out, sample);  // the sample file's line and its newline, byte for byte

    fs::path bad = dir.Path() / "bad.json";
    // The temporary stream is closed at the end of this statement, so the tool finds the whole
    // text on disk. The text is valid JSON with a string where an amount belongs, so the refusal
    // comes from the content and not from the syntax.
    std::ofstream(bad) << R"({"softMoney":"a lot"})";
    Outcome refused = Run("profile import '" + bad.string() + "'" + dataDir);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.err.find("is not a profile"), std::string::npos) << refused.err;
    EXPECT_EQ(Run("profile export" + dataDir).out, sample);  // the store was left untouched

    EXPECT_EQ(Run("profile reset" + dataDir).exitCode, 0);
    // After a reset the export answers with 3 again, the same code as for a store that never held
    // a profile.
    EXPECT_EQ(Run("profile export" + dataDir).exitCode, 3);
}

// The command rewrites catalogue files in place, so it works on a copy in the temp directory and
// the repository's content stays as it is.
TEST_F(BatonToolProcessTest, CatalogueCommandRewritesACopyOfTheShippedContent) {
    const char* source = std::getenv("BATON_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    fs::path content = dir.Path() / "content";
    fs::create_directories(content);
    fs::copy(fs::path(source) / "content" / "catalogues", content / "catalogues");

    Outcome names = Run("catalogue NameConfigSO CreateFromCosts --content '" + content.string() + "'");
    ASSERT_EQ(names.exitCode, 0) << names.err;
    EXPECT_NE(names.out.find("NameConfigSO.CreateFromCosts: "), std::string::npos) << names.out;
    NameConfigSO loaded;
    CarCostsSO costs;
    ASSERT_TRUE(LoadCatalogue(CataloguePath(content, NameConfigSO::kFileName), loaded));
    ASSERT_TRUE(LoadCatalogue(CataloguePath(content, CarCostsSO::kFileName), costs));
    EXPECT_EQ(loaded.nameConfigs.Count(), costs.costs.Count());
    // Together with the equal counts this shows that the names were rebuilt from the cost ids,
    // each one left blank to be filled in.
    for (const auto& [id, price] : costs.costs) EXPECT_EQ(loaded.IdToName(id), "") << id;

    // Opening the stream truncates the shipped costs, leaving a lone brace that does not parse.
    // The same command that succeeded above must now exit with 2.
    std::ofstream(CataloguePath(content, CarCostsSO::kFileName)) << "{";
    EXPECT_EQ(Run("catalogue NameConfigSO CreateFromCosts --content '" + content.string() + "'").exitCode, 2);
}

// Two runs of one seed print the same race; only the speed of the machine, on the last line,
// may differ. Bad input is refused before any race with status 2 and a message naming it.
TEST_F(BatonToolProcessTest, RaceOfOneSeedRepeatsLineForLineAndBadInputExitsWithTwo) {
    // Cuts the output at the last speed label, so "1. Bot A\nsim_speed_x_realtime: 35.2\n" becomes
    // "1. Bot A\n". Without the label rfind gives npos and the whole text is kept.
    const auto body = [](const std::string& out) { return out.substr(0, out.rfind("sim_speed_x_realtime: ")); };
    const Outcome first = Run("race Harbor --laps 1 --seed 5 --report");
    const Outcome second = Run("race Harbor --laps 1 --seed 5 --report");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(body(first.out), body(second.out));
    EXPECT_NE(first.out.find("1. Bot "), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("leg 1 car (own cars): slowest section "), std::string::npos) << first.out;
    // A missing label would make substr throw on npos, which gtest reports as a failure of this
    // test.
    const std::string last = first.out.substr(first.out.rfind("sim_speed_x_realtime: "));
    // atof yields 0 for text that is not a number, so this also fails when no figure follows the
    // label.
    EXPECT_GT(std::atof(last.c_str() + std::string("sim_speed_x_realtime: ").size()), 0.0) << last;
    // The first newline after the label has to be the final character, which rules out both a
    // further line and a missing line end.
    EXPECT_EQ(last.find('\n'), last.size() - 1) << "the speed is the last line";

    for (const auto& [args, mentions] : std::vector<std::pair<std::string, std::string>>{
             {"race Nowhere", "Nowhere"},
             {"race Harbor --car NoSuchCar", "NoSuchCar"},
             {"race Harbor --bots 0", "--bots"},
             {"race Harbor --bots 9", "--bots"},
         }) {
        const Outcome refused = Run(args);
        EXPECT_EQ(refused.exitCode, 2) << args;
        EXPECT_NE(refused.err.find(mentions), std::string::npos) << args << ": " << refused.err;
        EXPECT_EQ(refused.out, "") << args;
    }
}

}  // namespace
}  // namespace baton
