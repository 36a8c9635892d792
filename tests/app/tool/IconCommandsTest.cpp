// baton-tool icons render on the content's cars, off screen: one picture per car, the car
// painted and standing clear of a transparent background.
#include "app/tool/IconCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/ContentCatalogues.h"
#include "platform/render/HeadlessGlContext.h"
#include "platform/render/Image.h"
#include "tests/support/TempDir.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

TEST(IconCommands, EveryCatalogueCarGetsAPaintedIconOnATransparentBackground) {
    {
        // The probe lives in its own block so that its context is gone before the icons are
        // rendered. A machine without one skips the test instead of failing it.
        engine::HeadlessGlContext probe;
        if (!probe.IsValid()) GTEST_SKIP() << "no OpenGL ES context (EGL) on this machine";
    }
    const char* source = std::getenv("BATON_SOURCE_DIR");
    engine::test::TempDir out;
    IconOptions options{fs::path(source ? source : ".") / "content", out.Path() / "Cars", 96};
    ASSERT_EQ(RenderCarIcons(options), 0);
    ContentCatalogues catalogues;
    // Loads the same content directory that was rendered, so a car added to the catalogue is
    // checked without touching this test.
    catalogues.Load(options.contentDir);
    for (const CarConfig& car : catalogues.carConfigSo.carConfigs) {
        SCOPED_TRACE(car.id);
        auto icon = engine::Image::Load(options.outDir / (car.id + ".png"));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->width, 96);
        EXPECT_EQ(icon->At(0, 0)[3], 0) << "a transparent corner";
        int opaque = 0, painted = 0;
        for (int y = 0; y < icon->height; ++y) {
            for (int x = 0; x < icon->width; ++x) {
                auto p = icon->At(x, y);
                // Only nearly solid pixels count, which leaves out soft edges. Requiring the same
                // alpha for paint keeps colour stored under transparent pixels out of the tally.
                opaque += p[3] > 200;
                painted += p[3] > 200 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 50;
            }
        }
        // The picture has 9216 pixels, so more than 1152 must be solid and more than 230 of them
        // saturated.
        EXPECT_GT(opaque, 96 * 96 / 8) << "the car fills a good part of the picture";
        EXPECT_GT(painted, 96 * 96 / 40) << "its paint shows";
    }
}

}  // namespace
}  // namespace baton
