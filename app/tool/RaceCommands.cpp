/*
 * Runs a headless race from the command line and prints its result as text. The parsed options are
 * copied into HeadlessRaceOptions, the race is prepared and run, and PrintRace formats the
 * finished result. The speed line is added separately in RunRace because it depends on the wall
 * clock, while PrintRace depends only on the result passed to it.
 */
#include "app/tool/RaceCommands.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "data/ContentCatalogues.h"
#include "race/headless/HeadlessRace.h"

namespace baton {
namespace {

struct RaceCommandOptions {
    std::string mapId;
    std::string carId;
    std::string contentDir;
    int bots = 8;
    uint32_t seed = 1;
    int laps = 0;
    bool realtime = false;
    bool report = false;
};

// The switch has no default, so compilers that check enum switches can point out a mode added
// later. Until it gets a case, such a mode prints as "?".
const char* ModeName(CarSwitchMode mode) {
    switch (mode) {
        case CarSwitchMode::Teleport:
            return "Teleport";
        case CarSwitchMode::Airplane:
            return "Airplane";
        case CarSwitchMode::ToWays:
            return "ToWays";
    }
    return "?";
}

std::string LegTimes(const HeadlessBotResult& bot) {
    std::string times;
    for (const HeadlessLeg& leg : bot.legs) {
        if (!times.empty()) times += ' ';
        // An uncompleted leg keeps its place as a dash, so the columns still match the leg
        // numbers: 61.5 s followed by an unfinished leg gives "61.50 -".
        times += leg.completed ? fmt::format("{:.2f}", leg.seconds) : std::string("-");
    }
    return times;
}

std::string Stuck(const HeadlessLegReport& leg) {
    if (leg.stuck.empty()) return "none";
    std::string names;
    // The separator is empty only while `names` is, so two cars A and B give "A, B" with no comma
    // at either end.
    for (const std::string& name : leg.stuck) names += (names.empty() ? "" : ", ") + name;
    return names;
}

void PrintLegReports(const HeadlessRaceResult& result, std::ostream& out) {
    for (std::size_t i = 0; i < result.legs.size(); ++i) {
        const HeadlessLegReport& leg = result.legs[i];
        // A negative start marks a leg with no slowest section. Otherwise 120, 160 and 4.3 print
        // as "120-160 m (4.3 s)".
        const std::string section = leg.slowestSectionFrom < 0.0f
                                        ? std::string("none driven")
                                        : fmt::format("{:.0f}-{:.0f} m ({:.1f} s)", leg.slowestSectionFrom,
                                                      leg.slowestSectionTo, leg.slowestSectionSeconds);
        const std::string vehicle = leg.vehicleId.empty() ? std::string("own cars") : leg.vehicleId;
        out << fmt::format("leg {} {} ({}): slowest section {}, resets {}, stuck: {}\n", i + 1,
                           leg.airplane ? "airplane" : "car", vehicle, section, leg.resets, Stuck(leg));
    }
}

// Holds the simulation back to the wall clock: a race to watch, not to measure.
std::function<void(double)> Pacer(std::chrono::steady_clock::time_point start) {
    return [start](double raceSeconds) {
        // Sleeps until a fixed point, start plus race time, instead of for one frame's length, so
        // small delays do not add up. At race second 2.5 it waits until 2.5 s after the start; if
        // that moment has passed it returns at once and the race catches up.
        std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(raceSeconds)));
    };
}

void RunRace(const RaceCommandOptions& o, std::ostream& out) {
    HeadlessRaceOptions options;
    options.mapId = o.mapId;
    options.bots = o.bots;
    options.seed = o.seed;
    options.carId = o.carId;
    options.lapsCount = o.laps;
    options.contentDir =
        o.contentDir.empty() ? ContentCatalogues::DefaultContentDir() : std::filesystem::path(o.contentDir);
    HeadlessRace race(options);
    std::string error;
    // Prepare has to succeed before Run. The options are not range-checked in this file; whatever
    // Prepare rejects ends here with status 2.
    if (!race.Prepare(error)) throw CLI::RuntimeError("race: " + error, 2);
    // Taken after Prepare, so loading does not count towards the speed. The pacer uses the same
    // origin, which lines race second 0 up with this moment.
    const auto start = std::chrono::steady_clock::now();
    if (o.realtime) race.SetOnFrame(Pacer(start));
    const HeadlessRaceResult result = race.Run();
    // Measured before anything is printed, so slow output does not lower the reported speed.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PrintRace(result, o.report, out);
    // 300 simulated seconds in 1.5 s of wall time print as 200.0. A wall time of zero prints 0.0
    // instead of dividing by it.
    out << fmt::format("sim_speed_x_realtime: {:.1f}\n", wall > 0.0 ? result.raceSeconds / wall : 0.0);
}

}  // namespace

void PrintRace(const HeadlessRaceResult& result, bool report, std::ostream& out) {
    out << fmt::format("race {} ({}, {} legs), {} bots\n", result.mapId, ModeName(result.mode), result.totalLegs,
                       result.order.size());
    // The rank is the position in `order`, which is printed as it comes, without sorting. Bots
    // that did not finish are listed too, with a suffix.
    for (std::size_t i = 0; i < result.order.size(); ++i) {
        const HeadlessBotResult& bot = result.order[i];
        out << fmt::format("{}. {} (level {}, {}) legs {} total {:.2f}{}\n", i + 1, bot.name, bot.level, bot.carId,
                           LegTimes(bot), bot.totalTime, bot.finished ? "" : " not finished");
    }
    if (report) PrintLegReports(result, out);
}

void AddRaceCommands(CLI::App& app, std::ostream& out) {
    // The options must outlive this function, since parsing writes into them later; the callback's
    // copy of the pointer keeps them alive.
    auto options = std::make_shared<RaceCommandOptions>();
    CLI::App* cmd = app.add_subcommand("race", "Run a whole race of bots on a map, headless, and print the result");
    cmd->add_option("MAP_ID", options->mapId, "Map id of the map catalogue")->required();
    cmd->add_option("--bots", options->bots, "Bots in the race, 1 to the room's maximum (default 8)");
    cmd->add_option("--seed", options->seed, "Seed of the race's draws: the same seed gives the same race");
    cmd->add_option("--car", options->carId, "Every bot races this car (default: each draws one)");
    cmd->add_option("--laps", options->laps, "Laps in place of the map's own (a shorter race of the same kind)");
    cmd->add_flag("--realtime", options->realtime, "Run at the pace of the clock instead of as fast as possible");
    cmd->add_flag("--report", options->report, "Per leg: the slowest section, the resets and the cars that got stuck");
    cmd->add_option("--content", options->contentDir, "Content folder (default: BATON_CONTENT_DIR or ./content)");
    cmd->callback([options, &out] { RunRace(*options, out); });
}

}  // namespace baton
