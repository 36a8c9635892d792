#pragma once
// The game's menu in a real window, for the click-path tests that run under Xvfb with
// Mesa's software renderer: a fresh data folder, the window, the scenes and the loop
// with the menu loaded; frames run one at a time, with a picture of the last one when
// asked. And the outer half of such a test: this binary re-run under xvfb-run for one
// inner test, which skips itself when run any other way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/MainMenuScene.h"
#include "platform/app/AppWindow.h"
#include "platform/app/Screenshot.h"
#include "platform/core/DataDir.h"
#include "platform/core/Loop.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Image.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

namespace baton::test {

class MenuInWindow {
public:
    /// Pictures go to `shotDir` (created). Check Ok() before use: the window may not open.
    explicit MenuInWindow(std::filesystem::path dir) : shotDir(std::move(dir)) {
        engine::SetDataDir(data.Path());
        std::filesystem::create_directories(shotDir);
        window = engine::AppWindow::Create("Baton", 1280, 720);
        if (!window) return;
        engine::ui::UiSystem::Instance().SetScreenSize(glm::vec2(window->DrawableSize()));
        uiHook = loop.AddUiHook([this](float) { window->DrawUi(); });
        SceneContext context;
        context.contentDir = std::filesystem::path(BATON_TEST_SOURCE_DIR) / "content";
        RegisterMenuScenes(scenes, context);
        engine::ui::SpriteRegistry::Instance().LoadFolder(context.contentDir / "sprites");
        scenes.LoadScene(std::string(kMainMenuSceneName));
    }

    bool Ok() const { return window != nullptr; }

    /// `n` window frames: clear, loop frame (world then widgets), present; the last one is
    /// saved as `shot` in the picture folder when given.
    void Run(int n, const char* shot = nullptr) {
        for (int i = 0; i < n; ++i) {
            window->BeginFrame();
            loop.RunFrame(loop.FrameSeconds());
            if (shot != nullptr && i == n - 1) {
                glm::ivec2 size = window->DrawableSize();
                ASSERT_TRUE(engine::SaveScreenshot(shotDir / shot, size.x, size.y));
            }
            window->Present();
        }
    }
    /// Runs frames until `done` holds, at most `frames` of them; whether it holds.
    template <class Predicate>
    bool RunUntil(Predicate done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) Run(1);
        return done();
    }

    std::filesystem::path shotDir;
    engine::test::TempDir data;
    std::unique_ptr<engine::AppWindow> window;
    engine::SceneManager scenes;
    engine::Loop loop{scenes};
    engine::Subscription uiHook;
};

inline bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

/// Whether this process is the child an outer test started under xvfb-run.
inline bool InXvfbChild() { return std::getenv("BATON_MENU_XVFB_CHILD") != nullptr; }

/// Runs this test binary's test `filter` under xvfb-run; the system() result.
inline int RunUnderXvfb(const std::string& filter) {
    const char* self = std::getenv("BATON_MENU_TEST_BINARY");
    const std::filesystem::path binary =
        self ? std::filesystem::path(self)
             : std::filesystem::path(BATON_TEST_BINARY_DIR) / "tests/app/menu/test_menu_scene";
    return engine::test::RunTestsUnderXvfb(binary, "BATON_MENU_XVFB_CHILD", filter);
}

/// Checks that each picture in `shotDir` is there and not blank, and keeps a copy of it in
/// build/artifacts.
inline void KeepLitShots(const std::filesystem::path& shotDir, const std::vector<const char*>& shots) {
    namespace fs = std::filesystem;
    const fs::path artifacts = fs::path(BATON_TEST_BINARY_DIR) / "artifacts";
    fs::create_directories(artifacts);
    for (const char* shot : shots) {
        auto img = engine::Image::Load(shotDir / shot);
        ASSERT_TRUE(img.has_value()) << shot;
        int lit = 0;
        for (int y = 0; y < img->height; y += 4)
            for (int x = 0; x < img->width; x += 4) lit += img->At(x, y)[0] + img->At(x, y)[1] > 120;
        EXPECT_GT(lit, 500) << shot << ": not blank";
        fs::copy_file(shotDir / shot, artifacts / shot, fs::copy_options::overwrite_existing);
    }
}

}  // namespace baton::test
