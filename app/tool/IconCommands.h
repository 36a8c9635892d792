#pragma once
// baton-tool icons render [--content DIR] [--out DIR] [--size N]
//     renders an icon of every car of the catalogue, dressed in its catalogue look with its
//     own wheels, seen from the front three-quarter view on a transparent background, and
//     writes <out>/<carId>.png (default out: Screenshots/Cars, size 512). Runs without a
//     window on an off-screen OpenGL ES context (EGL; under a virtual display such as Xvfb
//     or on Mesa's surfaceless platform). Exit codes: 2 when no GPU context can be made or
//     the catalogue does not load, 3 when some icon could not be written.
#include <filesystem>

namespace CLI {
class App;
}

namespace baton {

struct IconOptions {
    std::filesystem::path contentDir;
    std::filesystem::path outDir = std::filesystem::path("Screenshots") / "Cars";
    int size = 512;  ///< pixels, square
};

/// Renders the icons; the exit code above (0 when every icon was written).
int RenderCarIcons(const IconOptions& options);

void AddIconCommands(CLI::App& app);

}  // namespace baton
