/*
 * Copies the GL back buffer into memory, turns it upright, makes it opaque and writes it as PNG,
 * so it has to run with the context current and before the buffers are swapped.
 */
#include "platform/app/Screenshot.h"

#include "platform/core/Log.h"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <cstring>
#include <system_error>
#include <vector>

namespace engine {

bool SaveScreenshot(const std::filesystem::path& file, int width, int height) {
    if (width <= 0 || height <= 0) {
        log::Error("Screenshot of an empty drawable ({}x{}) not written", width, height);
        return false;
    }
    // Bytes per row, widened before multiplying so that the buffer size is not computed in int;
    // 1280 px gives 5120 bytes.
    const auto stride = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> pixels(stride * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
        log::Error("Reading the frame for the screenshot failed (GL error {:#x})", err);
        return false;
    }
    // GL rows start at the bottom; PNG rows at the top.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        // At a height of 720, output row 0 is copied from GL row 719 and output row 719 from GL
        // row 0.
        std::memcpy(&flipped[static_cast<std::size_t>(y) * stride],
                    &pixels[static_cast<std::size_t>(height - 1 - y) * stride], stride);
    }
    // The window is opaque whatever the back buffer's alpha holds.
    for (std::size_t i = 3; i < flipped.size(); i += 4) {
        flipped[i] = 255;
    }
    std::error_code ec;
    if (file.has_parent_path()) {
        // The error code is deliberately not examined: if the folder could not be made, the write
        // below fails and reports it.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), static_cast<int>(stride))) {
        log::Error("Could not write the screenshot to {}", file.string());
        return false;
    }
    log::Info("Screenshot written to {} ({}x{})", file.string(), width, height);
    return true;
}

}  // namespace engine
