/*
 * Connects the profile subcommands to the settings store. Parsing fills two shared strings, then
 * the chosen command's callback runs Export, Import or Reset. All three go through OpenStore
 * before they touch stored data, and they report failure by throwing with one of the exit codes
 * below.
 */
#include "app/tool/ProfileCommands.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "data/C.h"
#include "data/PlayerSave.h"
#include "data/PrefsHelper.h"
#include "platform/core/DataDir.h"
#include "platform/store/SettingsStore.h"

namespace baton {

namespace {

constexpr int kExitStoreFailed = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitNoProfile = 3;

/// Points the store at `dataDir` (when given) and makes sure it is the real file: a store that
/// fell back to memory would take writes and lose them.
engine::SettingsStore& OpenStore(const std::string& dataDir) {
    // The folder has to be set before Shared() is called, so that the store is looked up with it
    // in place. An empty string keeps the folder already in effect.
    if (!dataDir.empty()) engine::SetDataDir(dataDir);
    engine::SettingsStore& store = engine::SettingsStore::Shared();
    if (store.InMemory())
        throw CLI::RuntimeError("The settings store " + store.File().string() + " cannot be used", kExitStoreFailed);
    return store;
}

CLI::App* AddCommand(CLI::App& profile, const char* name, const char* description,
                     const std::shared_ptr<std::string>& dataDir) {
    CLI::App* command = profile.add_subcommand(name, description);
    // The commands bind this option to one and the same string. That works because exactly one of
    // them runs per parse.
    command->add_option("--data-dir", *dataDir, "folder of the settings store");
    return command;
}

void Export(const std::string& dataDir, std::ostream& out) {
    engine::SettingsStore& store = OpenStore(dataDir);
    std::string text;
    // `store` only supplies the path for the message; the text itself comes through PrefsHelper.
    // It is printed without being parsed.
    if (!PrefsHelper::LoadString(C::PlayerSavePrefsKey, text))
        throw CLI::RuntimeError("No profile is stored in " + store.File().string(), kExitNoProfile);
    out << text << '\n';
}

void Import(const std::string& file, const std::string& dataDir) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) throw CLI::RuntimeError("Cannot open " + file, kExitBadInput);
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {  // a folder, or a read error of the device
        throw CLI::RuntimeError("Cannot read " + file + ": " + e.what(), kExitBadInput);
    }
    if (in.bad()) throw CLI::RuntimeError("Cannot read " + file, kExitBadInput);
    std::string error;
    // Parsing comes before OpenStore, so a file that is not a profile ends here with code 2 and
    // the store is never opened.
    std::unique_ptr<PlayerSave> save = PlayerSave::FromJson(text, error);
    if (!save) throw CLI::RuntimeError(file + " is not a profile: " + error, kExitBadInput);
    // Called for its effects, the folder and the in-memory check; SavePlayer needs no reference to
    // the store.
    OpenStore(dataDir);
    if (!save->SavePlayer()) throw CLI::RuntimeError("The profile could not be stored", kExitStoreFailed);
}

void Reset(const std::string& dataDir) {
    OpenStore(dataDir);
    if (!PrefsHelper::DeleteAll()) throw CLI::RuntimeError("The settings store could not be cleared", kExitStoreFailed);
}

}  // namespace

void AddProfileCommands(CLI::App& app, std::ostream& out) {
    CLI::App* profile = app.add_subcommand("profile", "export, import or reset the stored player profile");
    profile->require_subcommand(1);
    // The parse happens after this function has returned, so the callbacks hold shared ownership
    // of the strings. `out` is captured by reference and must outlive the parse.
    auto dataDir = std::make_shared<std::string>();
    auto file = std::make_shared<std::string>();

    AddCommand(*profile, "export", "print the stored profile text", dataDir)->callback([dataDir, &out] {
        Export(*dataDir, out);
    });
    CLI::App* import = AddCommand(*profile, "import", "store a profile read from FILE", dataDir);
    import->add_option("FILE", *file, "profile JSON file")->required();
    import->callback([dataDir, file] { Import(*file, *dataDir);
});
AddCommand(*profile, "reset", "remove every key of the settings store", dataDir)->callback([dataDir] {
    Reset(*dataDir);
});
}  // namespace baton

}  // namespace baton
