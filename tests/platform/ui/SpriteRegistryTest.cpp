// Sprites loaded from a content folder, by name, with bad files and missing
// names reported in the log instead of failing.

#include "platform/core/LogCapture.h"
#include "platform/ui/SpriteRegistry.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <fstream>

namespace engine::ui::test {
namespace {

// Runs against the one shared SpriteRegistry instance, so whatever a test adds or installs there
// would reach the next test unless the destructor removes it.
class SpriteRegistryTest : public ::testing::Test {
protected:
    ~SpriteRegistryTest() override {
        // An uploader may capture a test's locals by reference, and those are already gone when
        // the fixture is destroyed.
        sprites.SetUploader(nullptr);
        sprites.Clear();
    }

    void WritePng(const std::filesystem::path& file, int w, int h) {
        std::filesystem::create_directories(file.parent_path());
        const std::vector<unsigned char> rgba(static_cast<std::size_t>(w * h * 4), 200);
        // The last argument is the row stride in bytes, four per pixel. A failed ASSERT leaves
        // only this helper, not the calling test.
        ASSERT_TRUE(stbi_write_png(file.string().c_str(), w, h, 4, rgba.data(), w * 4));
    }

    engine::test::TempDir dir;
    SpriteRegistry& sprites = SpriteRegistry::Instance();
};

TEST_F(SpriteRegistryTest, FolderLoadsUnderRelativeNamesAndSkipsBrokenFiles) {
    WritePng(dir.Path() / "icons" / "coin.png", 2, 3);
    WritePng(dir.Path() / "bg.png", 4, 4);
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadFolder runs.
    std::ofstream(dir.Path() / "icons" / "broken.png") << "not a picture";
    std::ofstream(dir.Path() / "notes.txt") << "ignored";
    LogCapture log;
    EXPECT_EQ(sprites.LoadFolder(dir.Path()), 2);
    EXPECT_TRUE(log.Contains(log::Level::Error, "Sprite \"icons/broken\" could not be loaded"));
    ASSERT_TRUE(sprites.Has("icons/coin"));
    // Unequal sides would reveal swapped width and height.
    EXPECT_EQ(sprites.Find("icons/coin")->size, glm::ivec2(2, 3));
    EXPECT_TRUE(sprites.Has("bg"));
    EXPECT_FALSE(sprites.Has("notes"));
}

TEST_F(SpriteRegistryTest, MissingFolderAndNamesAreLoggedOnce) {
    LogCapture log;
    EXPECT_EQ(sprites.LoadFolder(dir.Path() / "nope"), 0);
    EXPECT_TRUE(log.Contains("not found"));
    // Drops the folder message so that the count below covers the two lookups alone: Find and
    // Texture miss the same name but log one line together.
    log.Clear();
    EXPECT_EQ(sprites.Find("cars/ghost"), nullptr);
    EXPECT_EQ(sprites.Texture("cars/ghost"), 0u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SpriteRegistryTest, UploadsOnFirstUseOnlyAndDropsThePixels) {
    sprites.Add("dot", {1, 1}, {255, 0, 0, 255});
    EXPECT_EQ(sprites.Texture("dot"), 0u);  // headless: no uploader, nothing uploaded
    int uploads = 0;
    sprites.SetUploader([&](const Sprite& s) {
        ++uploads;
        // Returns 7 only while the four bytes of the 1x1 RGBA sprite are present. The earlier 0
        // must therefore have kept the pixels and not been remembered as the texture.
        return s.pixels.size() == 4 ? 7u : 0u;
    });
    EXPECT_EQ(sprites.Texture("dot"), 7u);
    EXPECT_EQ(sprites.Texture("dot"), 7u);
    EXPECT_EQ(uploads, 1);
    EXPECT_TRUE(sprites.Find("dot")->pixels.empty());
}

}  // namespace
}  // namespace engine::ui::test
