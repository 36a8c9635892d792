#pragma once
// Frames of the game in a real window, for the tests that play it under Xvfb: drawn and presented
// (the last one optionally kept as a picture in build/artifacts), or bare loop frames with the
// world's renderer off while nothing needs drawing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/app/AppWindow.h"
#include "platform/app/Screenshot.h"
#include "platform/core/Handle.h"
#include "platform/core/Loop.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/RenderDriver.h"

namespace baton {

inline std::filesystem::path ArtifactDir() { return std::filesystem::path(BATON_TEST_BINARY_DIR) / "artifacts"; }

inline bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct Frames {
    engine::AppWindow& window;
    engine::Loop& loop;
    engine::SceneManager& scenes;
    bool drawing = true;
    /// Each frame waits for its moment on the wall clock, so game time keeps pace with processes
    /// outside the test (a bot fleet) that run in real time.
    bool realTime = false;

    void Run(int n, const char* shot = nullptr) {
        for (int i = 0; i < n; ++i) {
            window.BeginFrame();
            loop.RunFrame(loop.FrameSeconds());
            KeepPace();
            if (shot != nullptr && i == n - 1) {
                glm::ivec2 size = window.DrawableSize();
                ASSERT_TRUE(engine::SaveScreenshot(ArtifactDir() / shot, size.x, size.y));
            }
            window.Present();
        }
    }
    /// Runs drawn frames until `done` holds, at most `frames` of them.
    bool Until(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Run(1);
        return done();
    }
    /// Runs undrawn frames (the world's renderer switched off) until `done` holds.
    bool Fast(const std::function<bool()>& done, int frames) {
        // A handle: a scene loaded meanwhile takes its renderer with it.
        engine::Handle<engine::RenderDriver> renderer = scenes.FindObjectOfType<engine::RenderDriver>();
        if (renderer) renderer->SetEnabled(false);
        drawing = false;
        for (int i = 0; i < frames && !done(); ++i) loop.RunFrame(loop.FrameSeconds());
        drawing = true;
        if (renderer) renderer->SetEnabled(true);
        return done();
    }

    void KeepPace() {
        using Clock = std::chrono::steady_clock;
        if (!realTime) return;
        const auto gameTime = std::chrono::duration_cast<Clock::duration>(Seconds(engine::Time::UnscaledTimeSeconds()));
        if (paceStart == Clock::time_point{}) paceStart = Clock::now() - gameTime;
        std::this_thread::sleep_until(paceStart + gameTime);
    }
    using Seconds = std::chrono::duration<double>;
    /// The wall clock's moment of game time 0, taken at the first paced frame.
    std::chrono::steady_clock::time_point paceStart{};
};

}  // namespace baton
