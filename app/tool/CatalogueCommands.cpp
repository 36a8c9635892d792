/*
 * Builds a two-level command tree, catalogue class and then authoring command, in which every leaf
 * runs the same cycle: load the catalogue file, change it in memory, write it back, print a
 * summary. AddCatalogue supplies that cycle for any catalogue type, and the table in
 * AddCatalogueCommands supplies the change itself as a small function returning a count. An
 * exception at any step ends the cycle, so a failed load or change never reaches the save. All
 * leaves share one content folder string through Context.
 */
#include "app/tool/CatalogueCommands.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/CarConfigSO.h"
#include "data/CarCostsSO.h"
#include "data/CarIconsSO.h"
#include "data/CarResourcesSO.h"
#include "data/CatalogueFile.h"
#include "data/ContentCatalogues.h"
#include "data/NameConfigSO.h"

namespace baton {
namespace {

constexpr int kExitWriteFailed = 1;
constexpr int kExitBadCatalogue = 2;

namespace fs = std::filesystem;

// T has to be default constructible and provide kFileName, which picks the file inside the content
// folder. A failed load throws, so a caller never receives a half-read catalogue.
template <class T>
T LoadOrThrow(const fs::path& contentDir) {
    T catalogue;
    fs::path file = CataloguePath(contentDir, T::kFileName);
    std::string error;
    if (!TryLoadCatalogue(file, catalogue, error)) {
        throw CLI::RuntimeError("Cannot load " + file.string() + ": " + error, kExitBadCatalogue);
    }
    return catalogue;
}

// The summary is printed only once the save has succeeded, so a summary line in the output means
// the file was written.
template <class T>
void SaveOrThrow(const fs::path& contentDir, const T& catalogue, std::ostream& out, const std::string& summary) {
    fs::path file = CataloguePath(contentDir, T::kFileName);
    std::string error;
    if (!TrySaveCatalogue(file, catalogue, error)) {
        throw CLI::RuntimeError("Cannot write " + file.string() + ": " + error, kExitWriteFailed);
    }
    out << summary << " -> " << file.string() << "\n";
}

/// One authoring command: its name and what it does to the loaded catalogue. The returned text
/// is the summary's count ("12 holders").
template <class T>
struct Command {
    const char* name;
    // The content folder is passed along so that a command can read a second catalogue from the
    // same place, as CreateFromCosts does with the prices.
    std::function<std::string(T&, const fs::path& contentDir)> run;
};

// Copied by value into each callback, since the original is a local of AddCatalogueCommands. The
// copies share one string through the pointer, so what the parser stores later is seen by all of
// them; a plain string member would leave each copy with the empty value from registration time.
struct Context {
    std::ostream& out;
    std::shared_ptr<std::string> contentDir = std::make_shared<std::string>();

    // Call this when a command runs, not while registering: before parsing the string is still
    // empty and the default folder would be picked.
    fs::path ContentDir() const {
        return contentDir->empty() ? ContentCatalogues::DefaultContentDir() : fs::path(*contentDir);
    }
};

template <class T>
void AddCatalogue(CLI::App& parent, const Context& context, const char* className, std::vector<Command<T>> commands) {
    CLI::App* catalogue = parent.add_subcommand(className, std::string("authoring commands of ") + className);
    catalogue->alias(T::kFileName);
    // Exactly one command is required per run, which is why a single shared content folder string
    // is enough for all the --content options.
    catalogue->require_subcommand(1);
    for (auto& command : commands) {
        CLI::App* sub = catalogue->add_subcommand(command.name);
        sub->add_option("--content", *context.contentDir, "content folder (holding catalogues/)");
        // The command is captured by copy because the vector it comes from is gone when the
        // callback runs. className and the command's name stay raw pointers, so they must be
        // string literals or live as long as the app.
        sub->callback([context, className, command] {
            fs::path dir = context.ContentDir();
            T loaded = LoadOrThrow<T>(dir);
            std::string count = command.run(loaded, dir);
            // For example "CarIconsSO.ApplyGarageIcons: 12 holders", to which SaveOrThrow adds the
            // path.
            SaveOrThrow(dir, loaded, context.out, std::string(className) + "." + command.name + ": " + count);
        });
    }
}

std::string Count(std::size_t n, const char* what) { return std::to_string(n) + " " + what; }

// The method is a template argument, so the lambda captures nothing and one template serves all
// icon commands. The count is the number of holders in the catalogue after the call, not the
// number of icons the call changed.
template <auto Method>
Command<CarIconsSO> IconCommand(const char* name) {
    return {name, [](CarIconsSO& so, const fs::path&) {
                (so.*Method)();
                return Count(so.carIcons.size(), "holders");
            }};
}

}  // namespace

void AddCatalogueCommands(CLI::App& app, std::ostream& out) {
    CLI::App* root = app.add_subcommand("catalogue", "catalogue authoring commands over the content files");
    root->require_subcommand(1);
    Context context{out};

    AddCatalogue<CarConfigSO>(*root, context, "CarConfigSO",
                              {{"CreateFromSources", [](CarConfigSO& so, const fs::path&) {
                                    so.CreateFromSources();
                                    return Count(so.carConfigs.size(), "templates");
                                }}});
    AddCatalogue<CarCostsSO>(*root, context, "CarCostsSO", {{"CreateFromSources", [](CarCostsSO& so, const fs::path&) {
                                                                 so.CreateFromSources();
                                                                 return Count(so.costs.Count(), "prices");
                                                             }}});
    AddCatalogue<CarIconsSO>(
        *root, context, "CarIconsSO",
        {
            IconCommand<&CarIconsSO::CreateFromSources>("CreateFromSources"),
            IconCommand<&CarIconsSO::ApplyGarageIcons>("ApplyGarageIcons"),
            IconCommand<&CarIconsSO::ApplyCarShopIcons>("ApplyCarShopIcons"),
            IconCommand<&CarIconsSO::ApplyCarAuctionSAleSpecialOfferIcons>("ApplyCarAuctionSAleSpecialOfferIcons"),
            IconCommand<&CarIconsSO::ApplyCarGatchaIcons>("ApplyCarGatchaIcons"),
            IconCommand<&CarIconsSO::ApplyBoxGatchaIcons>("ApplyBoxGatchaIcons"),
        });
    AddCatalogue<CarResourcesSO>(*root, context, "CarResourcesSO",
                                 {{"CreateFromSources", [](CarResourcesSO& so, const fs::path&) {
                                       so.CreateFromSources();
                                       return Count(so.carResources.size(), "entries");
                                   }}});
    AddCatalogue<NameConfigSO>(*root, context, "NameConfigSO",
                               {{"CreateFromCosts", [](NameConfigSO& so, const fs::path& dir) {
                                     // Throws with code 2 when the prices cannot be loaded, before
                                     // the name catalogue is touched or saved.
                                     CarCostsSO costs = LoadOrThrow<CarCostsSO>(dir);
                                     so.carCosts = &costs;
                                     so.CreateFromCosts();
                                     // costs is local to this lambda while the name catalogue
                                     // lives on to be saved, so the pointer is cleared before it
                                     // would dangle.
                                     so.carCosts = nullptr;
                                     return Count(so.nameConfigs.Count(), "names");
                                 }}});
}

}  // namespace baton
