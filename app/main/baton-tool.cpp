// baton-tool: content and support work over the content files and the stored profile.
// Each command group lives in app/tool/ and registers its own subcommands.
#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>

#include "app/tool/CarTestCommands.h"
#include "app/tool/CatalogueCommands.h"
#include "app/tool/IconCommands.h"
#include "app/tool/ImportCommands.h"
#include "app/tool/ModelCommands.h"
#include "app/tool/MusicCommands.h"
#include "app/tool/ProfileCommands.h"
#include "app/tool/RaceCommands.h"

int main(int argc, char** argv) {
    CLI::App app{
        "baton-tool: catalogue authoring, car tests, model and music generation, car icons, scenery import, "
        "profile support and headless races of bots for Baton"};
    app.require_subcommand(1);
    baton::AddCatalogueCommands(app);
    baton::AddCarTestCommands(app);
    baton::AddModelCommands(app);
    baton::AddMusicCommands(app);
    baton::AddIconCommands(app);
    baton::AddImportCommands(app);
    baton::AddProfileCommands(app);
    baton::AddRaceCommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::RuntimeError& e) {
        // Command failures carry their own exit code; CLI11 would print nothing for them.
        if (*e.what() != '\0') std::cerr << "baton-tool: " << e.what() << "\n";
        return e.get_exit_code();
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    } catch (const std::exception& e) {
        std::cerr << "baton-tool: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
