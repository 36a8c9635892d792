/*
 * Runs the car-test command inside the test process: a fresh CLI11 app parses an argument list,
 * the report goes into a string stream, and a failure arrives as a parse error that carries the
 * exit code. The tests pin the names and order of the printed figures, the separate codes for an
 * unknown car, a level out of range and an unusable configuration file, and that such a file
 * replaces the catalogue's car.
 */
#include "app/tool/CarTestCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "vehicles/tools/CarConfigFile.h"
#include "vehicles/tools/CarTestBench.h"

namespace baton {
namespace {

// Runs `baton-tool car-test <args> --content <repo>/content`; returns the exit code.
int RunCarTest(std::vector<std::string> args, std::string& out) {
    std::ostringstream text;
    CLI::App app("baton-tool");
    AddCarTestCommands(app, text);
    const char* source = std::getenv("BATON_SOURCE_DIR");
    args.insert(args.begin(), "car-test");
    args.push_back("--content");
    args.push_back(std::string(source ? source : ".") + "/content");
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // The text is handed back on failure too, so that a test can check that a refused run
        // printed nothing.
        out = text.str();
        return e.get_exit_code();
    }
    out = text.str();
    return 0;
}

TEST(CarTestCommand, PrintsTheFourFiguresOfACatalogueCar) {
    std::string out;
    ASSERT_EQ(RunCarTest({"Pebble", "--speed", "2"}, out), 0);
    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> keys;
    while (std::getline(lines, line)) keys.push_back(line.substr(0, line.find(':')));
    EXPECT_EQ(keys,
              (std::vector<std::string>{"top_speed_mps", "t_0_100_kmh_s", "brake_100_0_m", "lateral_g_at_20mps"}));
    // The first colon belongs to top_speed_mps, and stof stops at the end of that number.
    float top = std::stof(out.substr(out.find(':') + 1));
    // The limit is 45.6 m/s, while the full factor would give 53.2, so the car need not reach its
    // nominal top speed.
    EXPECT_GT(top, 38.0f * 1.2f);  // level 2 (x1.4): well above the template's 38 m/s
}

TEST(CarTestCommand, UnknownCarsAndLevelsOutOfRangeFailWithTheirCodes) {
    std::string out;
    EXPECT_EQ(RunCarTest({"NoSuchCar"}, out), 3);
    EXPECT_EQ(RunCarTest({"Pebble", "--handling", "11"}, out), 4);
    EXPECT_EQ(RunCarTest({"Pebble", "--power", "-1"}, out), 4);
    EXPECT_TRUE(out.empty());
}

TEST(CarTestCommand, AConfigurationFileIsTestedInsteadOfTheCatalogueCar) {
    engine::test::TempDir dir;
    CarConfig tuned;
    tuned.id = "Pebble";
    tuned.tuning.maxSpeedForward = 20.0f;  // the rest of a fresh record's values
    ASSERT_TRUE(WriteCarConfigFile(tuned, dir.Path() / "Pebble.cfg"));
    std::string out;
    ASSERT_EQ(RunCarTest({"Pebble", "--config", (dir.Path() / "Pebble.cfg").string()}, out), 0);
    // The expected text comes from running the bench directly on the same record. It matches only
    // if the file keeps the values exactly and the bench gives the same figures each time.
    EXPECT_EQ(out, CarTestBench::Run(tuned).Report());
    // A value of the wrong type and, below, a file that does not exist both end with code 5.
    std::ofstream(dir.Path() / "Bad.cfg") << R"({"mass": "heavy"})";
    EXPECT_EQ(RunCarTest({"Pebble", "--config", (dir.Path() / "Bad.cfg").string()}, out), 5);
    EXPECT_EQ(RunCarTest({"Pebble", "--config", (dir.Path() / "None.cfg").string()}, out), 5);
}

}  // namespace
}  // namespace baton
