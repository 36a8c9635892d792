#pragma once
// Named shader inputs (floats, 4-vectors, textures). A material holds one as its
// shared values; a mesh renderer may hold another that overrides them for that
// renderer only, which is how two copies of one model carry different paint.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class Texture;

class MaterialPropertyBlock {
public:
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    void SetVector(const std::string& name, const glm::vec4& value) { vectors_[name] = value; }
    void SetTexture(const std::string& name, std::shared_ptr<const Texture> texture) {
        textures_[name] = std::move(texture);
    }

    std::optional<float> GetFloat(const std::string& name) const;
    std::optional<glm::vec4> GetVector(const std::string& name) const;
    std::shared_ptr<const Texture> GetTexture(const std::string& name) const;

    bool IsEmpty() const { return floats_.empty() && vectors_.empty() && textures_.empty(); }
    void Clear();

    /// Every entry of `over` replaces the one of the same name here.
    void Overlay(const MaterialPropertyBlock& over);

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, glm::vec4, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
};

}  // namespace engine
