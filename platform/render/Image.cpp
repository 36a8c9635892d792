/*
 * Converts between image files or encoded bytes and tightly packed RGBA pixels, using the stb
 * libraries. Both decoding routes end in one helper that takes over the stb buffer, and an empty
 * optional carries failure back to the caller.
 */
#include "platform/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/core/Log.h"

namespace engine {

Image Image::Solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Image img{width, height, {}};
    img.pixels.reserve(static_cast<size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i) {
        img.pixels.insert(img.pixels.end(), {r, g, b, a});
    }
    return img;
}

bool Image::SavePng(const std::filesystem::path& path) const {
    if (Empty()) {
        log::Error("Cannot write an empty image to {}", path.string());
        return false;
    }
    // The last argument is the row stride in bytes: rows have no padding, so a 10 pixel wide image
    // has a stride of 40.
    if (!stbi_write_png(path.string().c_str(), width, height, 4, pixels.data(), width * 4)) {
        log::Error("Cannot write image {}", path.string());
        return false;
    }
    return true;
}

// Takes ownership of `data`: the pixels are copied into the vector and the stb buffer is freed
// here. Null means decoding failed.
static std::optional<Image> FromStb(unsigned char* data, int w, int h) {
    if (data == nullptr) {
        return std::nullopt;
    }
    Image img{w, h, std::vector<std::uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
    stbi_image_free(data);
    return img;
}

std::optional<Image> Image::Load(const std::filesystem::path& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand every format to RGBA; `n` receives the file's own channel count
    // and is not used.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    auto img = FromStb(data, w, h);
    if (!img) {
        log::Error("Cannot read image {}: {}", path.string(), stbi_failure_reason());
    }
    return img;
}

std::optional<Image> Image::Decode(std::span<const std::uint8_t> bytes) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    return FromStb(data, w, h);
}

}  // namespace engine
