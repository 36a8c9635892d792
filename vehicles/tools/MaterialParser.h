#pragma once
/// Brings the materials of imported scenery in line with the game (design time). An outside
/// model tool exports one XML description per model ("Drawable" / "ShaderGroup" / "Shaders" /
/// "Item" per shader, with "Parameters" recognised by the value of their first attribute:
/// "DiffuseSampler", "BumpSampler", "SpecSampler" name textures by their text,
/// "specularIntensityMult" holds the multiplier in its attribute "x"). The parser:
///   1. builds a table of MaterialSettings keyed by the lower-case diffuse texture name (a
///      shader without one is skipped; a later shader with the same name replaces the earlier);
///   2. merges duplicated materials: every material slot of the active renderers under the
///      renderer roots gets the first material seen with its base name (the name without
///      everything from the first "." on, lower case: Road.001 and road are one material);
///   3. gives every material whose base name is in the table the `shader` and the named
///      textures ("_MainTex" diffuse, "_SpecTex" specular, "_BumpMap" normal) that exist among
///      `textures` (matched by lower-case name), and "_Glossiness" 1 with a specular texture,
///      else the multiplier.
/// A document without "Drawable" is skipped. Malformed XML or a number that does not parse
/// stops the run before anything is changed, with "Material XML <n>: <reason>" in the log.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Material.h"
#include "vehicles/tools/MaterialSettings.h"

namespace engine {
class Texture;
}

namespace baton {

/// A texture asset with the name materials refer to it by.
struct NamedTexture {
    std::string name;
    std::shared_ptr<const engine::Texture> texture;
};

class MaterialParser : public engine::Component {
public:
    using Table = std::map<std::string, MaterialSettings>;
    /// Base name -> the distinct materials with that base name, in the order first seen.
    using Groups = std::vector<std::pair<std::string, std::vector<std::shared_ptr<engine::Material>>>>;

    /// Texts of the XML documents, in order.
    std::vector<std::string> xmlFiles;
    /// Objects whose renderers (with those of their children) are processed.
    std::vector<engine::Handle<engine::GameObject>> rendererRoots;
    std::vector<NamedTexture> textures;
    /// The shading every configured material gets.
    engine::ShadingModel shader = engine::ShadingModel::Lit;

    /// ParseXml, PrepareMaterials, then "Done" in the log. False when the XML stopped the run.
    bool ParseMaterials();
    /// The settings table of every document; false (logged, `table` partly filled) on bad input.
    bool ParseXml(Table& table) const;
    /// Merges the duplicated materials and applies the table; returns the groups it made.
    Groups PrepareMaterials(const Table& table);
    void ApplyTextures(const Table& table, const Groups& groups) const;

    /// Base name of a material name: everything from the first "." removed, lower case.
    static std::string RemoveSuffix(const std::string& name);
};

}  // namespace baton
