/*
 * Builds a settings table from XML texts, merges duplicate materials on the scene's renderers and
 * configures the materials that have settings. ParseMaterials runs the steps in order, and parsing
 * finishes before any renderer or material is touched. PrepareMaterials groups materials by base
 * name, points the slots at one material per group and hands the groups to ApplyTextures. Table
 * keys and group names are both lower case, which is what lets a material find its settings.
 */
#include "vehicles/tools/MaterialParser.h"

#include <algorithm>

#include <pugixml.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/tools/XmlText.h"

namespace baton {
namespace {

// Overlapping roots can list a renderer twice. That does no harm: grouping ignores a material it
// already has, and replacing slots a second time gives the same result.
std::vector<engine::MeshRenderer*> ActiveRenderers(const std::vector<engine::Handle<engine::GameObject>>& roots) {
    std::vector<engine::MeshRenderer*> renderers;
    for (const auto& root : roots) {
        if (engine::GameObject* r = root.Get()) {
            for (auto* renderer : r->GetComponentsInChildren<engine::MeshRenderer>()) {
                if (renderer->IsActiveAndEnabled()) renderers.push_back(renderer);
            }
        }
    }
    return renderers;
}

// One shader Item into `settings`; false with `error` set when a number does not parse.
bool ReadShader(const pugi::xml_node& item, MaterialSettings& settings, std::string& error) {
    // Parameters are told apart by the value of their first attribute, whatever that attribute is
    // called, so attribute order in the XML matters. Unknown kinds fall through without effect,
    // and a repeated kind overwrites the earlier value.
    for (pugi::xml_node p : item.child("Parameters").children()) {
        if (p.type() != pugi::node_element) continue;
        const std::string kind = p.first_attribute().value();
        if (kind == "DiffuseSampler") settings.difName = InnerText(p);
        if (kind == "BumpSampler") settings.nrmName = InnerText(p);
        if (kind == "SpecSampler") settings.specName = InnerText(p);
        if (kind != "specularIntensityMult") continue;
        const std::optional<float> x = ParseDecimal(p.attribute("x").value());
        if (!x) {
            error = "specularIntensityMult x=\"" + std::string(p.attribute("x").value()) + "\" is not a number";
            return false;
        }
        settings.specMtl = *x;
    }
    return true;
}

}  // namespace

// Without a "." find returns npos and substr keeps the whole name. "Road.001.002" is cut at the
// first dot and gives "road".
std::string MaterialParser::RemoveSuffix(const std::string& name) { return Lower(name.substr(0, name.find('.'))); }

// The table is filled as documents are read, so a failure in a later one leaves the entries of the
// earlier ones; ParseMaterials drops its table in that case. The number in the log counts from 0.
bool MaterialParser::ParseXml(Table& table) const {
    for (std::size_t i = 0; i < xmlFiles.size(); ++i) {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_string(xmlFiles[i].c_str());
        if (!parsed) {
            engine::log::Error("Material XML {}: {} at offset {}", i, parsed.description(), parsed.offset);
            return false;
        }
        const pugi::xml_node drawable = doc.child("Drawable");
        if (!drawable) continue;
        for (pugi::xml_node item : drawable.child("ShaderGroup").child("Shaders").children("Item")) {
            MaterialSettings settings;
            std::string error;
            if (!ReadShader(item, settings, error)) {
                engine::log::Error("Material XML {}: {}", i, error);
                return false;
            }
            // A diffuse texture "ROAD" is stored as "road", the same text RemoveSuffix makes of a
            // material "Road.001".
            if (!settings.difName.empty()) table[Lower(settings.difName)] = settings;
        }
    }
    return true;
}

MaterialParser::Groups MaterialParser::PrepareMaterials(const Table& table) {
    const std::vector<engine::MeshRenderer*> renderers = ActiveRenderers(rendererRoots);
    Groups groups;
    // A linear search over a vector keeps the groups in first-seen order. The returned pointer is
    // valid only until the next push_back into `groups`.
    auto groupOf = [&](const std::string& base) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == base; });
        return it == groups.end() ? nullptr : &it->second;
    };
    for (engine::MeshRenderer* r : renderers) {
        for (const auto& m : r->SharedMaterials()) {
            if (!m) continue;
            auto* group = groupOf(RemoveSuffix(m->Name()));
            if (group == nullptr) {
                groups.push_back({RemoveSuffix(m->Name()), {m}});
            } else if (std::find(group->begin(), group->end(), m) == group->end()) {
                group->push_back(m);
            }
        }
    }
    // Uses the same renderer list as the pass above, so each material met here has a group and
    // groupOf cannot return null. Empty slots stay empty and no slot moves, which keeps the
    // pairing of slots with mesh parts.
    for (engine::MeshRenderer* r : renderers) {
        std::vector<std::shared_ptr<engine::Material>> slots = r->SharedMaterials();
        for (auto& m : slots) {
            if (m) m = groupOf(RemoveSuffix(m->Name()))->front();
        }
        r->SetSharedMaterials(std::move(slots));
    }
    // The groups still hold the replaced duplicates, so those are configured too, for whatever
    // else may be using them.
    ApplyTextures(table, groups);
    return groups;
}

void MaterialParser::ApplyTextures(const Table& table, const Groups& groups) const {
    std::map<std::string, std::shared_ptr<const engine::Texture>> byName;
    // Of textures whose names differ just in case, the last one is used.
    for (const NamedTexture& t : textures) byName[Lower(t.name)] = t.texture;
    auto find = [&](const std::string& name) {
        auto it = byName.find(Lower(name));
        return name.empty() || it == byName.end() ? nullptr : it->second;
    };
    for (const auto& [base, materials] : groups) {
        auto settings = table.find(base);
        // Materials without settings keep their shading and textures, though their slots have
        // already been merged.
        if (settings == table.end()) continue;
        const MaterialSettings& s = settings->second;
        for (const auto& m : materials) {
            m->SetShading(shader);
            const std::pair<const char*, const std::string*> slots[] = {
                {"_MainTex", &s.difName}, {"_SpecTex", &s.specName}, {"_BumpMap", &s.nrmName}};
            for (const auto& [property, name] : slots) {
                // A texture that is not found leaves the material's present one in place.
                if (auto texture = find(*name)) m->Properties().SetTexture(property, texture);
            }
            // Decided by the name in the XML, not by whether the texture was found. With no
            // specular name and a multiplier of 0.4 the value is 0.4; with a name it is 1.
            m->Properties().SetFloat("_Glossiness", s.specName.empty() ? s.specMtl : 1.0f);
        }
    }
}

bool MaterialParser::ParseMaterials() {
    Table table;
    if (!ParseXml(table)) return false;
    PrepareMaterials(table);
    engine::log::Info("Done");
    return true;
}

}  // namespace baton
