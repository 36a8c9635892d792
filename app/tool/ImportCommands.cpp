/*
 * Two import commands for scenery: one merges and sets up a model's materials from XML
 * descriptions, the other reads a placement list and can write the placed props as one model. Both
 * work in a temporary scene, where a parser component receives its inputs as plain fields before
 * its parse method is called. The result is written from the scene objects at the end. The small
 * helpers log the cause of a failure and then leave through Fail, whose codes are 2 for unusable
 * descriptions, 3 for an unreadable model and 4 for a failed write.
 */
#include "app/tool/ImportCommands.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/CatalogueFile.h"
#include "platform/assets/GltfReader.h"
#include "platform/assets/GltfWriter.h"
#include "platform/assets/ModelAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Image.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "vehicles/tools/MapParser.h"
#include "vehicles/tools/MaterialParser.h"

namespace baton {
namespace {

namespace fs = std::filesystem;

struct MaterialOptions {
    std::string model, textures, shading = "lit", out;
    std::vector<std::string> xml;
};

struct MapOptions {
    std::string xml, props, out;
};

// Always throws. Callers depend on that: LoadModel dereferences the model right after its check,
// with no return in between.
void Fail(int code) { throw CLI::RuntimeError(code); }

std::string ReadOrFail(const fs::path& file) {
    std::string text, error;
    if (!ReadTextFile(file, text, error)) {
        engine::log::Error("Import: {} could not be read: {}", file.string(), error);
        Fail(2);
    }
    return text;
}

// The returned object belongs to the scene, so the pointer is good only while the scene lives. It
// is named after the file without its extension: props/tree_01.gltf gives "tree_01".
engine::GameObject* LoadModel(engine::Scene& scene, const fs::path& file) {
    std::string error;
    auto model = engine::ReadGltf(file, error);
    if (!model) {
        engine::log::Error("Import: model {} could not be read: {}", file.string(), error);
        Fail(3);
    }
    engine::GameObject* root = model->Instantiate(scene, nullptr);
    root->SetName(file.stem().string());
    return root;
}

void WriteModel(const engine::GameObject& root, const fs::path& file) {
    std::string error;
    if (!engine::WriteGltf(*engine::ModelAsset::FromObject(root), file, error)) {
        engine::log::Error("Import: {} not written: {}", file.string(), error);
        Fail(4);
    }
}

// Textures are optional: an empty folder name, a folder that cannot be opened or an image that
// fails to load just leaves fewer textures and no error. Each texture is named by its file stem,
// so rock.png becomes "rock".
std::vector<NamedTexture> LoadTextures(const std::string& dir) {
    std::vector<NamedTexture> textures;
    if (dir.empty()) return textures;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string ext = entry.path().extension().string();
        // The comparison is case-sensitive, so a file ending in ".PNG" is passed over.
        if (ext != ".png" && ext != ".jpg" && ext != ".jpeg" && ext != ".tga") continue;
        if (auto image = engine::Image::Load(entry.path())) {
            textures.push_back({entry.path().stem().string(), std::make_shared<engine::Texture>(std::move(*image))});
        }
    }
    return textures;
}

// Counts material objects by address, not by content: five renderers sharing one material give 1,
// while two equal but separate materials give 2. Empty material slots are skipped.
std::size_t DistinctMaterials(const engine::GameObject& root) {
    std::set<const engine::Material*> seen;
    for (const auto* r : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        for (const auto& m : r->SharedMaterials()) {
            if (m) seen.insert(m.get());
        }
    }
    return seen.size();
}

void ImportMaterials(const MaterialOptions& o) {
    engine::Scene scene("Import");
    engine::GameObject* root = LoadModel(scene, o.model);
    auto* parser = root->AddComponent<MaterialParser>();
    for (const auto& file : o.xml) parser->xmlFiles.push_back(ReadOrFail(file));
    parser->rendererRoots = {root};
    parser->textures = LoadTextures(o.textures);
    // The command line admits only "lit" and "unlit"; for any other caller every value except
    // "unlit" means lit.
    parser->shader = o.shading == "unlit" ? engine::ShadingModel::Unlit : engine::ShadingModel::Lit;
    // Has to be taken before PrepareMaterials, which regroups the materials, or the log would show
    // no difference between before and after.
    const std::size_t before = DistinctMaterials(*root);
    MaterialParser::Table table;
    if (!parser->ParseXml(table)) Fail(2);
    const auto groups = parser->PrepareMaterials(table);
    std::size_t configured = 0;
    // A group adds to the sum only when its base name has a description in the table. With five
    // groups and three of them described, the log reports 3 set up.
    for (const auto& [base, materials] : groups) configured += table.count(base);
    engine::log::Info("Materials: {} before, {} after merging, {} set up from the descriptions, {} textures", before,
                      DistinctMaterials(*root), configured, parser->textures.size());
    engine::log::Info("Done");
    WriteModel(*root, o.out);
}

void ImportMap(const MapOptions& o) {
    engine::Scene scene("Import");
    auto* parser = scene.CreateObject("MapImport")->AddComponent<MapParser>();
    parser->xmlFile = ReadOrFail(o.xml);
    std::error_code ec;
    // With the error code overload, an empty path or a folder that cannot be opened gives an end
    // iterator, so the loop runs zero times and the list is parsed without props.
    for (const auto& entry : fs::directory_iterator(o.props.empty() ? fs::path() : fs::path(o.props), ec)) {
        if (entry.path().extension() != ".gltf" && entry.path().extension() != ".glb") continue;
        engine::GameObject* prop = LoadModel(scene, entry.path());
        // Props are sources for the parser to place, so they are switched off; only what hangs
        // under the parser's root is written out.
        prop->SetActive(false);
        parser->props.emplace_back(prop);
    }
    // Without --out the command is a report only: nothing is placed, and Root() is not touched
    // below.
    parser->placeProps = !o.out.empty();
    if (!parser->ParseMap()) Fail(2);
    if (!o.out.empty()) WriteModel(*parser->Root(), o.out);
}

}  // namespace

void AddImportCommands(CLI::App& app) {
    auto* import = app.add_subcommand("import", "Material and map import of scenery made with outside tools");
    import->require_subcommand(1);

    // Each command has its own options object, kept alive by its callback, because parsing fills
    // it only after this function has returned.
    auto m = std::make_shared<MaterialOptions>();
    auto* materials = import->add_subcommand("materials", "Merge and set up a model's materials from descriptions");
    materials->add_option("--model", m->model, "The model (glTF)")->required();
    materials->add_option("--xml", m->xml, "Material descriptions (XML)")->required();
    materials->add_option("--textures", m->textures, "Folder of the texture images");
    materials->add_option("--shading", m->shading, "Shading of the set-up materials")
        ->check(CLI::IsMember({"lit", "unlit"}));
    materials->add_option("--out", m->out, "Model to write (glTF)")->required();
    materials->callback([m] { ImportMaterials(*m); });

    auto p = std::make_shared<MapOptions>();
    auto* map = import->add_subcommand("map", "Read a placement list and report the objects without a prop");
    map->add_option("--xml", p->xml, "The placement list (XML)")->required();
    map->add_option("--props", p->props, "Folder of the prop models (<name>.gltf)");
    map->add_option("--out", p->out, "Model of the placed props to write (glTF)");
    map->callback([p] { ImportMap(*p); });
}

}  // namespace baton
