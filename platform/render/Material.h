#pragma once
// A material: which shading the renderer uses plus the shared property values.
//
// Shading models (one GLSL ES 300 program serves all of them):
//  - Lit: diffuse + specular under the scene's directional light and ambient,
//    tinted by the float "_ColorShift" (see below).
//  - CarPaint: Lit whose base colour is shifted by the 4-vector "_HSV".
//  - Unlit: base colour only (sky, lights, UI-like quads).
// Properties read by the renderer:
//  "_Color" (vec4, RGBA 0..1, default white), "_MainTex" (texture, multiplied in),
//  "_Emission" (vec4 RGB added after lighting), "_Glossiness" (float 0..1),
//  "_HSV" (vec4 x=hue shift in turns, y=saturation gain, z=value gain; CarPaint only):
//      h' = fract(h + x), s' = clamp(s * (1 + y), 0, 1), v' = clamp(v * (1 + z), 0, 1)
//      so (0,0,0) keeps the designer's colour, (0.5,0,0) gives the opposite hue,
//      y = -1 turns the paint grey and z = -1 black.
//  "_ColorShift" (float, any value; Lit and CarPaint): a gentle per-object tint,
//      hue shift = 0.06 * sin(2 pi c) turns and value x (1 + 0.08 * cos(2 pi c)),
//      so scenery pieces with different values look related but not identical.

#include <memory>
#include <string>

#include "platform/render/MaterialPropertyBlock.h"

namespace engine {

enum class ShadingModel { Lit = 0, CarPaint = 1, Unlit = 2 };
enum class BlendMode { Opaque = 0, Transparent = 1 };

/// Shared between renderers through shared_ptr; changing it changes every user.
class Material {
public:
    Material() = default;
    Material(std::string name, ShadingModel shading, const glm::vec4& color)
        : name_(std::move(name)), shading_(shading) {
        properties_.SetVector("_Color", color);
    }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    ShadingModel Shading() const { return shading_; }
    void SetShading(ShadingModel s) { shading_ = s; }
    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode b) { blend_ = b; }

    MaterialPropertyBlock& Properties() { return properties_; }
    const MaterialPropertyBlock& Properties() const { return properties_; }

    /// "_Color", white when unset.
    glm::vec4 Color() const { return properties_.GetVector("_Color").value_or(glm::vec4(1.0f)); }
    void SetColor(const glm::vec4& c) { properties_.SetVector("_Color", c); }

    /// An independent copy (same texture objects, own property values).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

private:
    std::string name_;
    ShadingModel shading_ = ShadingModel::Lit;
    BlendMode blend_ = BlendMode::Opaque;
    MaterialPropertyBlock properties_;
};

}  // namespace engine
