#pragma once
// CPU-side RGBA image: decoded textures, screen captures, PNG files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine {

/// 8-bit RGBA pixels, rows from top to bottom.
struct Image {
    int width = 0;                     ///< pixels
    int height = 0;                    ///< pixels
    std::vector<std::uint8_t> pixels;  ///< width x height x 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    /// The four bytes of pixel (x, y), y counted from the top.
    std::span<const std::uint8_t, 4> At(int x, int y) const {
        return std::span<const std::uint8_t, 4>(pixels.data() + (static_cast<size_t>(y) * width + x) * 4, 4);
    }
    /// A solid image of one colour.
    static Image Solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

    /// Writes a PNG; logs and returns false on failure (missing folder, disk full).
    bool SavePng(const std::filesystem::path& path) const;
    /// Decodes a PNG/JPEG/TGA/BMP file into RGBA; logs and returns nothing on failure.
    static std::optional<Image> Load(const std::filesystem::path& path);
    /// Decodes an encoded image held in memory; returns nothing when it does not decode.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
