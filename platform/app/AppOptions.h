#pragma once
// What the game executable was asked to do: window size, headless or not, and
// the capture run (render N frames, save the window as PNG, exit).

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct AppOptions {
    /// Window size in screen coordinates (the drawable may be larger on high-DPI screens).
    int width = 1280;
    int height = 720;
    /// No window, no GL: the loop runs on its virtual clock.
    bool headless = false;
    /// Frames to run before stopping; 0 runs until the window closes (or SIGINT/SIGTERM).
    int frames = 0;
    /// Where to write the last frame as PNG once `frames` have run (windowed runs only).
    std::optional<std::filesystem::path> screenshot;
    std::string title = "Baton";
};

/// Parses "WxH" (e.g. "1280x720"); nullopt unless both are whole numbers in 64..16384.
std::optional<std::pair<int, int>> ParseSize(const std::string& text);

}  // namespace engine
