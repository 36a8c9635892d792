/*
 * Builds the models command group: generate is carried out here, while rig and collect-wheels go
 * to the functions of ModelRigging. Parsing fills values held by shared pointers; a callback then
 * reads them, runs its command and hands the int result to Check. Generate loads the catalogue and
 * writes cars, wheels and the airplane in turn, counting failed files instead of stopping at the
 * first.
 */
#include "app/tool/ModelCommands.h"

#include <CLI/CLI.hpp>

#include <set>

#include "app/tool/CarModelGenerator.h"
#include "app/tool/ModelRigging.h"
#include "data/ContentCatalogues.h"
#include "platform/assets/GltfWriter.h"
#include "platform/assets/ModelAsset.h"
#include "platform/core/Log.h"

namespace baton {

namespace {

constexpr int kWheelSets = 10;

// Logs the reason itself, so callers only need the bool to count failures.
bool Write(const engine::ModelAsset& model, const std::filesystem::path& file) {
    std::string error;
    if (!engine::WriteGltf(model, file, error)) {
        engine::log::Error("Model {}: {}", file.string(), error);
        return false;
    }
    return true;
}

// Every wheel id the game can ask for: the numbered sets and each car's default.
std::set<std::string> WheelIds(const CarConfigSO& cars) {
    // A set, so a default such as Wheel_3 that is also a numbered set is written once, and the ids
    // come out in the same order on every run.
    std::set<std::string> ids;
    for (int i = 0; i < kWheelSets; ++i) ids.insert("Wheel_" + std::to_string(i));
    for (const auto& c : cars.carConfigs) {
        if (!c.defaultWheelId.empty()) ids.insert(c.defaultWheelId);
    }
    return ids;
}

// Chooses the number handed to GenerateWheel from the id alone, so it stays the same from run to
// run. Digits after the last underscore are used as they stand (Wheel_3 gives 3); otherwise the
// length modulo 7 is, so an id of 9 characters gives 2.
int WheelVariant(const std::string& id) {
    size_t us = id.rfind('_');
    if (us != std::string::npos && us + 1 < id.size() &&
        id.find_first_not_of("0123456789", us + 1) == std::string::npos) {
        return std::stoi(id.substr(us + 1));
    }
    return static_cast<int>(id.size() % 7);
}

int Generate(const std::filesystem::path& content, const std::filesystem::path& out) {
    ContentCatalogues catalogues;
    // A load that reports problems may go on if it still yielded cars.
    if (catalogues.Load(content) != 0 && catalogues.carConfigSo.carConfigs.empty()) {
        engine::log::Error("No car catalogue in {}", content.string());
        return 1;
    }
    int failures = 0, index = 0;
    for (const auto& cfg : catalogues.carConfigSo.carConfigs) {
        // The index is the car's place in the catalogue, so inserting an entry changes the value
        // passed for the cars after it.
        auto model = GenerateCar(cfg.id, ShapeForCar(cfg.id, index++, SuspensionSag(cfg)));
        failures += !Write(*model, out / "cars" / (cfg.id + ".gltf"));
    }
    for (const auto& id : WheelIds(catalogues.carConfigSo)) {
        failures += !Write(*GenerateWheel(id, WheelVariant(id)), out / "wheels" / (id + ".gltf"));
    }
    const std::string& plane = catalogues.carConfigSo.planeId;
    if (!plane.empty()) {
        failures += !Write(*GenerateAirplane(plane), out / "cars" / (plane + ".gltf"));
    }
    engine::log::Info("Models written to {}: {} cars, {} wheel sets{}", out.string(),
                      catalogues.carConfigSo.carConfigs.size(), WheelIds(catalogues.carConfigSo).size(),
                      plane.empty() ? "" : ", the airplane");
    return failures == 0 ? 0 : 1;
}

// Carries a nonzero result out of a CLI11 callback, which has no return value, as an exception
// holding the exit code.
void Check(int rc) {
    if (rc != 0) throw CLI::RuntimeError(rc);
}

}  // namespace

void AddModelCommands(CLI::App& app) {
    auto* models = app.add_subcommand("models", "Car, wheel and airplane models");
    models->require_subcommand(1);
    auto* gen = models->add_subcommand("generate", "Write the default low-poly models of the catalogue");
    // The options write into these strings during parsing, after this function has returned; the
    // callback's copies of the pointers keep them alive.
    auto content = std::make_shared<std::string>();
    auto out = std::make_shared<std::string>();
    gen->add_option("--content", *content, "Content folder holding the catalogues")->required();
    gen->add_option("--out", *out, "Folder the models are written to")->required();
    gen->callback([content, out] { Check(Generate(*content, *out)); });

    auto* rig = models->add_subcommand("rig", "Rig a raw car model: wheel holders, colliders and wheels");
    auto rigIn = std::make_shared<std::string>();
    auto rigOut = std::make_shared<std::string>();
    rig->add_option("--in", *rigIn, "Raw model with wAnchorFL, wAnchorRL and wheelRef nodes")->required();
    rig->add_option("--out", *rigOut, "Rigged model file to write")->required();
    rig->callback([rigIn, rigOut] { Check(RigModel(*rigIn, *rigOut)); });

    auto* collect = models->add_subcommand("collect-wheels", "Copy each rigged car's wheel as a wheel set Wheel_<n>");
    auto files = std::make_shared<std::vector<std::string>>();
    auto wheelsOut = std::make_shared<std::string>();
    auto start = std::make_shared<int>(0);
    // Without leading dashes this is a positional argument that takes several files.
    collect->add_option("models", *files, "Rigged car models, in wheel-set order")->required();
    collect->add_option("--out", *wheelsOut, "Folder the wheel sets are written to")->required();
    collect->add_option("--start", *start, "First list position to collect");
    collect->callback([files, wheelsOut, start] {
        Check(CollectWheelSets(std::vector<std::filesystem::path>(files->begin(), files->end()), *wheelsOut, *start));
    });
}

}  // namespace baton
