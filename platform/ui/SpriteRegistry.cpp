/*
 * Holds decoded pictures by name and turns each into a texture on demand. LoadFolder feeds Load,
 * which decodes and hands the pixels to Add; Texture later passes them to the installed uploader
 * and drops them once it succeeds. Find and Texture share the record of misses already logged.
 */
#include "platform/ui/SpriteRegistry.h"

#include "platform/core/Log.h"

#include <stb_image.h>

#include <system_error>

namespace engine::ui {

SpriteRegistry& SpriteRegistry::Instance() {
    static SpriteRegistry instance;
    return instance;
}

bool SpriteRegistry::Load(const std::string& name, const std::filesystem::path& file) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // Asking for 4 channels makes stb_image convert every picture to RGBA, so the buffer is w * h
    // * 4 bytes whatever the file holds.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        log::Error("Sprite \"{}\" could not be loaded from {}: {}", name, file.string(), stbi_failure_reason());
        return false;
    }
    std::vector<unsigned char> pixels(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    Add(name, {w, h}, std::move(pixels));
    return true;
}

int SpriteRegistry::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        log::Warn("Sprite folder {} not found", folder.string());
        return 0;
    }
    int loaded = 0;
    // The error_code overloads do not throw; a failed step ends the loop, and the sprites loaded
    // until then stay registered and counted.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const auto& path = it->path();
        if (!it->is_regular_file(ec) || path.extension() != ".png") {
            continue;
        }
        const std::string name = path.lexically_relative(folder).replace_extension().generic_string();
        loaded += Load(name, path) ? 1 : 0;
    }
    if (ec) {
        log::Error("Reading sprite folder {} failed: {}", folder.string(), ec.message());
    }
    return loaded;
}

void SpriteRegistry::Add(const std::string& name, glm::ivec2 size, std::vector<unsigned char> rgba) {
    Sprite& sprite = sprites[name];
    sprite.size = size;
    sprite.pixels = std::move(rgba);
    // Zero makes the next Texture call upload the new pixels when a name is registered again.
    sprite.texture = 0;
    reportedMissing.erase(name);
}

bool SpriteRegistry::Has(std::string_view name) const { return sprites.find(name) != sprites.end(); }

const Sprite* SpriteRegistry::Find(std::string_view name) {
    const auto it = sprites.find(name);
    if (it != sprites.end()) {
        return &it->second;
    }
    if (reportedMissing.insert(std::string(name)).second) {
        log::Warn("Sprite \"{}\" not found, drawn as a flat colour", name);
    }
    return nullptr;
}

unsigned SpriteRegistry::Texture(std::string_view name) {
    const auto it = sprites.find(name);
    if (it == sprites.end()) {
        // Called only for its side effect, logging the first miss of the name.
        Find(name);
        return 0;
    }
    Sprite& sprite = it->second;
    if (sprite.texture == 0 && upload && !sprite.pixels.empty()) {
        sprite.texture = upload(sprite);
        // A failed upload keeps the pixels, so the next call tries again. After success clear
        // alone would keep the memory reserved, hence shrink_to_fit.
        if (sprite.texture != 0) {
            sprite.pixels.clear();
            sprite.pixels.shrink_to_fit();
        }
    }
    return sprite.texture;
}

// Pointers handed out by Find dangle after this. The uploader stays installed, and misses are
// logged afresh.
void SpriteRegistry::Clear() {
    sprites.clear();
    reportedMissing.clear();
}

}  // namespace engine::ui
