#pragma once
// Saving what the GL context has drawn: reads the back buffer of the current
// context with glReadPixels and writes it as an 8-bit RGBA PNG (top row first).

#include <filesystem>

namespace engine {

/// Writes the `width` x `height` px drawable as PNG to `file` (creating its folder); false and
/// a logged error when reading or writing fails.
bool SaveScreenshot(const std::filesystem::path& file, int width, int height);

}  // namespace engine
