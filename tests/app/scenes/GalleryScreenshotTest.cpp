// Starts the game executable the way a person would: in a real window under a
// virtual X display with Mesa's software renderer, and from the command line
// with flags that must be refused.

#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace engine::test;  // the virtual display's helpers

/// The build folder: $BATON_BINARY_DIR, else the one this suite was configured for.
fs::path BinaryDir() {
    const char* env = std::getenv("BATON_BINARY_DIR");
    return env && *env ? fs::path(env) : fs::path(BATON_TEST_BINARY_DIR);
}

fs::path Baton() { return BinaryDir() / "app" / "baton"; }

TEST(GalleryScreenshot, WindowUnderXvfbIsCapturedAtItsSize) {
    if (!HaveXvfb()) {
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no display to open a window on";
    }
    engine::test::TempDir data;
    const fs::path artifacts = BinaryDir() / "artifacts";
    fs::create_directories(artifacts);
    const fs::path png = artifacts / "ui-gallery.png";
    fs::remove(png);
    const std::string game = Quoted(Baton()) + " --scene ui-gallery --screenshot " + Quoted(png) +
                             " --frames 20 --size 1280x720 --data-dir " + Quoted(data.Path());
    const std::string command = OnVirtualDisplay(game, data.Path());
    ASSERT_EQ(RunShell(command), 0) << command;

    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "no readable PNG at " << png;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Not blank: a gallery of widgets has many colours; a cleared or black frame has one.
    std::set<unsigned> colours;
    for (int i = 0; i < w * h; i += 97) {
        const unsigned char* p = pixels + static_cast<std::size_t>(i) * 4;
        colours.insert((p[0] << 16) | (p[1] << 8) | p[2]);
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 50u);
}

TEST(GameCommandLine, BadFlagsAreRefusedBeforeAnythingStarts) {
    struct Case {
        const char* flags;
        int exitCode;
    };
    const Case cases[] = {
        {"--headless --frames 3 --scene ui-gallery", 0},
        {"--headless --frames 3 --scene no-such-scene", 2},
        {"--headless --frames 3 --size 1280", 2},
        {"--headless --frames 3 --size 10x10", 2},
        {"--headless --frames 3 --size 1280x720junk", 2},
        {"--headless --frames 3 --screenshot x.png", 2},  // a screenshot needs a window
        {"--headless --frames 0", 105},                   // CLI11's validation failure
        {"--headless --frames 3 --server localhost", 105},
        {"--headless --frames 3 --server host:99999", 105},
    };
    engine::test::TempDir data;
    for (const Case& c : cases) {
        const std::string command =
            Quoted(Baton()) + " " + c.flags + " --data-dir " + Quoted(data.Path()) + " >/dev/null 2>&1";
        EXPECT_EQ(RunShell(command), c.exitCode) << c.flags;
    }
}

}  // namespace
