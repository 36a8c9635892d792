#pragma once
// SpriteRegistry: the pictures images can show, by name. Names are paths
// relative to the sprite folder without the extension ("icons/coin" for
// content/sprites/icons/coin.png). Pixels are decoded with stb_image when
// loaded and uploaded to a texture the first time they are drawn (the app
// installs the uploader; headless there is none and nothing is uploaded).
// A name that is not registered is drawn as its image's flat colour; the first
// miss of each name is logged. Main thread only; one instance (Instance()).

#include <glm/vec2.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct Sprite {
    glm::ivec2 size{0};                 ///< Pixels.
    std::vector<unsigned char> pixels;  ///< RGBA8 rows top to bottom; emptied after upload.
    unsigned texture = 0;               ///< GL texture name, 0 until uploaded.
};

class SpriteRegistry {
public:
    /// Turns a sprite's pixels into a texture; returns the texture name or 0 on failure.
    using Uploader = std::function<unsigned(const Sprite&)>;

    static SpriteRegistry& Instance();

    /// Loads one PNG (or any format stb_image reads) under `name`; logs and returns false on failure.
    bool Load(const std::string& name, const std::filesystem::path& file);
    /// Loads every .png under `folder` (recursively); returns how many loaded. A missing folder
    /// is logged and loads nothing.
    int LoadFolder(const std::filesystem::path& folder);
    /// Registers pixels directly (generated sprites, tests).
    void Add(const std::string& name, glm::ivec2 size, std::vector<unsigned char> rgba);
    bool Has(std::string_view name) const;
    /// The sprite, or nullptr (logging the first miss of each name).
    const Sprite* Find(std::string_view name);
    /// The sprite's texture, uploading it on first use; 0 when missing or headless.
    unsigned Texture(std::string_view name);
    void SetUploader(Uploader uploader) { upload = std::move(uploader); }
    /// Forgets every sprite (textures are the uploader's to free; the app clears before its GL
    /// context goes).
    void Clear();
    std::size_t Count() const { return sprites.size(); }

private:
    std::map<std::string, Sprite, std::less<>> sprites;
    std::set<std::string, std::less<>> reportedMissing;
    Uploader upload;
};

}  // namespace engine::ui
