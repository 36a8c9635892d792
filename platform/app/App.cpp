/*
 * Drives the game loop until a signal, a quit request, a closed window or the requested frame
 * count ends it. RunApp installs the signal handlers and then picks one of two loops. The headless
 * loop only sizes the widget layer and steps frames, while the windowed one pumps events, clears,
 * runs the frame, optionally saves it and presents it, in that order. Both ask Done before each
 * frame, so a stop request takes effect between frames.
 */
#include "platform/app/App.h"

#include "platform/app/AppWindow.h"
#include "platform/app/Screenshot.h"
#include "platform/app/SdlInput.h"
#include "platform/core/Log.h"
#include "platform/core/Loop.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace engine {

namespace {

// Set from the signal handler and read by the loop. It is a bare flag because a handler may do
// very little: logging or allocating there would be undefined.
std::atomic<bool> signalled{false};

void OnSignal(int) { signalled = true; }

void InstallSignalHandlers() {
    signalled = false;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

bool Done(const Loop& loop, const AppOptions& options, int framesRun) {
    return signalled || loop.QuitRequested() || (options.frames > 0 && framesRun >= options.frames);
}

int RunHeadless(Loop& loop, const AppOptions& options) {
    ui::UiSystem::Instance().SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    if (options.frames > 0) {
        for (int i = 0; i < options.frames && !Done(loop, options, i); ++i) {
            loop.RunFrame(loop.FrameSeconds());
        }
        return 0;
    }
    // Without a frame count the game runs in real time, a frame per frame time.
    const auto frame = std::chrono::duration<double>(loop.FrameSeconds());
    // Passing 0 as the frame count is harmless because options.frames is 0 here, so only a signal
    // or a quit request ends this loop.
    while (!Done(loop, options, 0)) {
        const auto start = std::chrono::steady_clock::now();
        loop.RunFrame(loop.FrameSeconds());
        std::this_thread::sleep_until(start + frame);
    }
    return 0;
}

/// Polls every pending event; false when the window was closed.
bool PumpEvents(const AppWindow& window) {
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
        // The call stands before && open so that events queued behind a quit are still handled;
        // swapping the operands would skip them.
        open = HandleSdlEvent(event, window) == EventResult::Continue && open;
    }
    return open;
}

int RunWindowed(Loop& loop, const AppOptions& options) {
    auto window = AppWindow::Create(options.title, options.width, options.height);
    if (!window) {
        return 1;
    }
    ui::UiSystem::Instance().SetScreenSize(glm::vec2(window->DrawableSize()));
    OpenDevices();
    // The hook captures window by reference. It is declared after window and so is destroyed
    // first, on the early returns too.
    auto uiHook = loop.AddUiHook([&window](float) { window->DrawUi(); });
    const bool capture = options.frames > 0;
    auto last = std::chrono::steady_clock::now();
    int framesRun = 0;
    while (!Done(loop, options, framesRun)) {
        if (!PumpEvents(*window)) {
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        window->BeginFrame();
        loop.RunFrame(capture ? loop.FrameSeconds() : elapsed);
        ++framesRun;
        // This must come before Present: after a buffer swap the contents of the back buffer are
        // undefined.
        if (options.screenshot && framesRun == options.frames) {
            const glm::ivec2 size = window->DrawableSize();
            if (!SaveScreenshot(*options.screenshot, size.x, size.y)) {
                return 1;
            }
        }
        window->Present();
        if (!capture) {
            // Where the display does not wait for its refresh (no vsync, virtual displays) the
            // loop still runs no faster than its frame rate.
            std::this_thread::sleep_until(now + std::chrono::duration<double>(loop.FrameSeconds()));
        }
    }
    return 0;
}

}  // namespace

int RunApp(Loop& loop, const AppOptions& options) {
    InstallSignalHandlers();
    if (options.headless) {
        return RunHeadless(loop, options);
    }
    return RunWindowed(loop, options);
}

}  // namespace engine
