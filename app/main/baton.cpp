// The game executable: parses the command line, registers the scenes, opens
// the window (or runs headless) and runs the frame loop.

#include "app/scenes/SceneRegistry.h"
#include "platform/app/App.h"
#include "platform/app/AppOptions.h"
#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/core/Loop.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/SpriteRegistry.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <string>

namespace {

/// The content folder: --content, else $BATON_CONTENT_DIR, else the checkout's content/.
std::filesystem::path DefaultContentDir()
{
    if (const char* env = std::getenv("BATON_CONTENT_DIR"); env && *env) {
        return env;
    }
    return BATON_DEFAULT_CONTENT_DIR;
}

/// "host:port" with a non-empty host and a port 1..65535.
std::string CheckServer(const std::string& text)
{
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return "expected HOST:PORT";
    }
    const std::string port = text.substr(colon + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) {
        return "the port must be a number";
    }
    const int value = std::stoi(port);
    return value >= 1 && value <= 65535 ? std::string() : "the port must be 1..65535";
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App cli{"Baton, the car game"};
    engine::AppOptions options;
    baton::SceneContext context;
    context.contentDir = DefaultContentDir();
    std::string dataDir;
    std::string scene;
    std::string size;
    std::string screenshot;
    cli.add_option("--content", context.contentDir, "Folder of the designer content (default: $BATON_CONTENT_DIR, else the checkout's content/)")
        ->type_name("DIR");
    cli.add_option("--data-dir", dataDir, "Folder of the profile and settings (default: $BATON_DATA_DIR, else ~/.local/share/baton)")
        ->type_name("DIR");
    cli.add_flag("--headless", options.headless, "Run without a window (bots, tests, servers without a display)");
    cli.add_option("--scene", scene, "Start in this scene (default: the menu, or ui-gallery while there is no menu)")
        ->type_name("NAME");
    cli.add_option("--screenshot", screenshot, "After --frames frames, write the window as PNG to this file and exit")
        ->type_name("FILE");
    cli.add_option("--frames", options.frames, "Run this many frames, then exit")
        ->check(CLI::PositiveNumber)
        ->type_name("N");
    cli.add_option("--size", size, "Window size WxH in screen coordinates (default 1280x720)")
        ->type_name("WxH");
    cli.add_option("--server", context.serverAddress, "Room server HOST:PORT (default: an in-process server on loopback)")
        ->check(CLI::Validator(CheckServer, ""))
        ->type_name("HOST:PORT");
    CLI11_PARSE(cli, argc, argv);

    if (!size.empty()) {
        const auto parsed = engine::ParseSize(size);
        if (!parsed) {
            engine::log::Error("--size must be WxH with each side 64..16384, got \"{}\"", size);
            return 2;
        }
        options.width = parsed->first;
        options.height = parsed->second;
    }
    if (!screenshot.empty()) {
        if (options.headless || options.frames <= 0) {
            engine::log::Error("--screenshot needs a window and --frames N");
            return 2;
        }
        options.screenshot = screenshot;
    }
    if (!dataDir.empty()) {
        engine::SetDataDir(dataDir);
    }

    engine::SceneManager scenes;
    engine::Loop loop(scenes);
    baton::RegisterScenes(scenes, context);
    const std::string start = scene.empty() ? baton::DefaultScene(scenes) : scene;
    if (!scenes.IsRegistered(start)) {
        engine::log::Error("Unknown scene \"{}\"", start);
        return 2;
    }
    engine::ui::SpriteRegistry::Instance().LoadFolder(context.contentDir / "sprites");
    scenes.LoadScene(start);
    return engine::RunApp(loop, options);
}
