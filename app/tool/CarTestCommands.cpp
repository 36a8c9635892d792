/*
 * Registers the car-test command and carries it out when the command line is parsed. Parsed
 * options land in one shared struct that the callback hands to RunCarTest. There the levels are
 * checked, the catalogue is loaded, a car configuration is chosen and given the levels, and the
 * bench's report goes to the stream. A failed step throws with its own exit code before any
 * figures are printed.
 */
#include "app/tool/CarTestCommands.h"

#include <memory>
#include <optional>
#include <string>

#include "data/ContentCatalogues.h"
#include "vehicles/tools/CarConfigFile.h"
#include "vehicles/tools/CarTestBench.h"

namespace baton {
namespace {

struct CarTestOptions {
    std::string carId;
    std::string contentDir;
    std::string configFile;
    int speed = 0, acceleration = 0, power = 0, handling = 0, suspension = 0;
};

constexpr int kMaxLevel = 10;

// Both ends are allowed: 0 and 10 pass, while -1 and 11 throw with exit code 4. The range is also
// spelled out in the message text, so a new kMaxLevel needs that text changed too.
void CheckLevel(const char* name, int level) {
    if (level < 0 || level > kMaxLevel)
        throw CLI::RuntimeError(std::string("upgrade level out of range 0..10: --") + name, 4);
}

void RunCarTest(const CarTestOptions& o, std::ostream& out) {
    // Levels are checked before any content is read, so a bad level gives code 4 even when the
    // content folder is unusable too. Only the first pair spells out its type; the others convert
    // to it.
    for (auto [name, level] : {std::pair{"speed", o.speed},
                               {"acceleration", o.acceleration},
                               {"power", o.power},
                               {"handling", o.handling},
                               {"suspension", o.suspension}})
        CheckLevel(name, level);
    ContentCatalogues catalogues;
    auto dir = o.contentDir.empty() ? ContentCatalogues::DefaultContentDir() : std::filesystem::path(o.contentDir);
    catalogues.Load(dir);
    if (catalogues.carConfigSo.carConfigs.empty()) throw CLI::RuntimeError("no car catalogue in " + dir.string(), 2);
    const CarConfig* templ = catalogues.carConfigSo.Find(o.carId);
    // The id must be in the catalogue even when --config supplies the car, because this check
    // comes first.
    if (!templ) throw CLI::RuntimeError("unknown car id: " + o.carId, 3);
    CarConfig car = templ->Clone();
    if (!o.configFile.empty()) {
        std::optional<CarConfig> fromFile = ReadCarConfigFile(o.configFile);
        if (!fromFile) throw CLI::RuntimeError("no readable car configuration in " + o.configFile, 5);
        car = *fromFile;
    }
    // Set after the file's configuration has replaced the clone, so the command line decides the
    // levels: a file saved with speed 5 is tested at speed 0 unless --speed 5 is given.
    car.levels = {.speed = o.speed,
                  .acceleration = o.acceleration,
                  .power = o.power,
                  .handling = o.handling,
                  .suspension = o.suspension};
    out << CarTestBench::Run(car).Report();
}

}  // namespace

void AddCarTestCommands(CLI::App& app, std::ostream& out) {
    // The callback runs during parsing, after this function has returned, so it holds the options
    // by shared pointer. The stream is captured by reference and must outlive the parse.
    auto options = std::make_shared<CarTestOptions>();
    CLI::App* cmd =
        app.add_subcommand("car-test", "Drive a catalogue car on the flat test ground and print its figures");
    cmd->add_option("CAR_ID", options->carId, "Car id of the car catalogue")->required();
    cmd->add_option("--speed", options->speed, "Speed upgrade level");
    cmd->add_option("--acceleration", options->acceleration, "Acceleration upgrade level");
    cmd->add_option("--power", options->power, "Power upgrade level");
    cmd->add_option("--handling", options->handling, "Handling upgrade level");
    cmd->add_option("--suspension", options->suspension, "Suspension upgrade level");
    cmd->add_option("--content", options->contentDir, "Content folder (default: BATON_CONTENT_DIR or ./content)");
    cmd->add_option("--config", options->configFile,
                    "Car configuration file (as the car lab saves them) to test instead of the catalogue's");
    cmd->callback([options, &out] { RunCarTest(*options, out); });
}

}  // namespace baton
