/*
 * Looks up, clears and merges named shader values held in three separate maps, so one name may
 * exist once per value type.
 */
#include "platform/render/MaterialPropertyBlock.h"

namespace engine {

// Returns a copy of the entry, or nothing when the name is unset, without inserting a default as
// operator[] would.
template <typename Map>
static auto Lookup(const Map& map, const std::string& name) -> std::optional<typename Map::mapped_type> {
    auto it = map.find(name);
    if (it == map.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<float> MaterialPropertyBlock::GetFloat(const std::string& name) const { return Lookup(floats_, name); }

std::optional<glm::vec4> MaterialPropertyBlock::GetVector(const std::string& name) const {
    return Lookup(vectors_, name);
}

std::shared_ptr<const Texture> MaterialPropertyBlock::GetTexture(const std::string& name) const {
    // An unset name and a texture stored as null both come back as null.
    return Lookup(textures_, name).value_or(nullptr);
}

void MaterialPropertyBlock::Clear() {
    floats_.clear();
    vectors_.clear();
    textures_.clear();
}

// Names found only in this block keep their values.
void MaterialPropertyBlock::Overlay(const MaterialPropertyBlock& over) {
    for (const auto& [k, v] : over.floats_) floats_[k] = v;
    for (const auto& [k, v] : over.vectors_) vectors_[k] = v;
    for (const auto& [k, v] : over.textures_) textures_[k] = v;
}

}  // namespace engine
