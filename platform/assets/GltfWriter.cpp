/*
 * Flattens a template into one tinygltf model and saves it. The byte data goes into a single
 * buffer: for each mesh an interleaved vertex view, then an index view that its sub-meshes divide
 * among themselves through accessors. Materials are numbered on first use in a map shared by the
 * whole write, while meshes, nodes and roots keep their order, so the indices between them carry
 * over unchanged. The buffer has to exist before the first mesh is added.
 */
#include "platform/assets/GltfWriter.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <map>

#include "platform/assets/ModelAsset.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {

// Appends raw bytes to buffer 0 (4-byte aligned) and returns a new buffer view.
int AddView(tinygltf::Model& m, const void* data, size_t bytes, int target) {
    auto& buf = m.buffers[0].data;
    while (buf.size() % 4 != 0) buf.push_back(0);
    tinygltf::BufferView bv;
    bv.buffer = 0;
    // Taken after the padding and before the insert, so it is where the new bytes start: a buffer
    // of 10 bytes is padded and gives 12.
    bv.byteOffset = buf.size();
    bv.byteLength = bytes;
    bv.target = target;
    const auto* p = static_cast<const unsigned char*>(data);
    buf.insert(buf.end(), p, p + bytes);
    m.bufferViews.push_back(bv);
    return static_cast<int>(m.bufferViews.size()) - 1;
}

int AddAccessor(tinygltf::Model& m, int view, size_t offset, size_t count, int type, int compType) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.byteOffset = offset;
    a.count = count;
    a.type = type;
    a.componentType = compType;
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size()) - 1;
}

int AddMaterial(tinygltf::Model& m, const Material& src) {
    tinygltf::Material mat;
    mat.name = src.Name();
    glm::vec4 c = src.Color();
    mat.pbrMetallicRoughness.baseColorFactor = {c.r, c.g, c.b, c.a};
    // glTF takes a missing metallic factor as 1, fully metallic, so zero is set explicitly.
    mat.pbrMetallicRoughness.metallicFactor = 0.0;
    // Inverse of the reader's conversion; a material without _Glossiness counts as 0.3 and is
    // written with roughness 0.7.
    mat.pbrMetallicRoughness.roughnessFactor = 1.0 - src.Properties().GetFloat("_Glossiness").value_or(0.3f);
    if (auto e = src.Properties().GetVector("_Emission")) {
        mat.emissiveFactor = {e->r, e->g, e->b};
    }
    if (src.Blend() == BlendMode::Transparent) {
        mat.alphaMode = "BLEND";
    }
    if (src.Shading() == ShadingModel::Unlit) {
        mat.extensions["KHR_materials_unlit"] = tinygltf::Value(tinygltf::Value::Object());
        // The file lists an extension once, however many materials use it.
        if (std::find(m.extensionsUsed.begin(), m.extensionsUsed.end(), "KHR_materials_unlit") ==
            m.extensionsUsed.end())
            m.extensionsUsed.push_back("KHR_materials_unlit");
    }
    mat.doubleSided = true;
    m.materials.push_back(mat);
    return static_cast<int>(m.materials.size()) - 1;
}

// Which optional vertex attributes a mesh needs in the file.
struct Layout {
    bool color = false, uv = false;
    // Position and normal take 6 floats; with colour and uv the total is 12, a stride of 48 bytes.
    int Floats() const { return 6 + (color ? 4 : 0) + (uv ? 2 : 0); }
};

Layout LayoutFor(const Mesh& mesh, const std::vector<std::shared_ptr<Material>>& mats) {
    Layout l;
    // White is what glTF assumes without COLOR_0, so all-white colours can be left out.
    l.color = std::any_of(mesh.vertices.begin(), mesh.vertices.end(),
                          [](const Vertex& v) { return v.color != glm::vec4(1.0f); });
    l.uv = std::any_of(mats.begin(), mats.end(),
                       [](const auto& m) { return m && m->Properties().GetTexture("_MainTex"); });
    return l;
}

// Interleaves only the attributes the layout keeps, so plain flat-shaded
// models stay small.
std::vector<float> Pack(const Mesh& mesh, const Layout& l) {
    // The order here must match the accessor offsets in AddMesh: position at byte 0, normal at 12,
    // colour at 24, and uv at 40, or at 24 when there is no colour.
    std::vector<float> out;
    out.reserve(mesh.vertices.size() * l.Floats());
    for (const Vertex& v : mesh.vertices) {
        out.insert(out.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z});
        if (l.color) out.insert(out.end(), {v.color.r, v.color.g, v.color.b, v.color.a});
        if (l.uv) out.insert(out.end(), {v.uv.x, v.uv.y});
    }
    return out;
}

using MaterialIndex = std::map<const Material*, int>;

void AddMesh(tinygltf::Model& m, const Mesh& mesh, const std::vector<std::shared_ptr<Material>>& mats,
             MaterialIndex& written) {
    const size_t n = mesh.vertices.size();
    Layout layout = LayoutFor(mesh, mats);
    std::vector<float> packed = Pack(mesh, layout);
    const size_t stride = static_cast<size_t>(layout.Floats()) * sizeof(float);
    int vview = AddView(m, packed.data(), packed.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
    m.bufferViews[vview].byteStride = stride;
    int pos = AddAccessor(m, vview, 0, n, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT);
    // glTF requires the minimum and maximum on POSITION accessors.
    const Bounds& b = mesh.LocalBounds();
    m.accessors[pos].minValues = {b.Min().x, b.Min().y, b.Min().z};
    m.accessors[pos].maxValues = {b.Max().x, b.Max().y, b.Max().z};
    std::map<std::string, int> attributes{
        {"POSITION", pos}, {"NORMAL", AddAccessor(m, vview, 12, n, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT)}};
    size_t offset = 24;
    if (layout.color) {
        attributes["COLOR_0"] = AddAccessor(m, vview, offset, n, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT);
        offset += 16;
    }
    if (layout.uv) {
        attributes["TEXCOORD_0"] = AddAccessor(m, vview, offset, n, TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT);
    }
    int iview = AddView(m, mesh.indices.data(), mesh.indices.size() * sizeof(std::uint32_t),
                        TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    tinygltf::Mesh out;
    out.name = mesh.name;
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const SubMesh& sm = mesh.subMeshes[s];
        if (sm.indexCount == 0) {
            continue;  // glTF accessors may not be empty
        }
        tinygltf::Primitive prim;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        // Sub-meshes share the vertex accessors because their indices already count from the
        // mesh's first vertex.
        prim.attributes = attributes;
        // A sub-mesh starting at index 36 begins 36 * 4 = 144 bytes into the index view.
        prim.indices = AddAccessor(m, iview, sm.firstIndex * sizeof(std::uint32_t), sm.indexCount, TINYGLTF_TYPE_SCALAR,
                                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
        if (!mats.empty()) {
            // Sub-meshes beyond the material list use its last entry. Skipped empty ones still
            // advance s, so the rest keep their own material.
            const Material* mat = mats[std::min(s, mats.size() - 1)].get();
            // Keyed by address, so a material shared between meshes is written once; -1 only holds
            // the place until AddMaterial returns the index.
            auto [it, fresh] = written.try_emplace(mat, -1);
            if (fresh) it->second = AddMaterial(m, *mat);
            prim.material = it->second;
        }
        out.primitives.push_back(prim);
    }
    m.meshes.push_back(out);
}

tinygltf::Node ToNode(const ModelNode& n) {
    tinygltf::Node out;
    out.name = n.name;
    out.mesh = n.mesh;
    out.children = n.children;
    // Parts equal to the glTF defaults are left out, since the reader starts from the same values.
    if (n.translation != glm::vec3(0.0f)) out.translation = {n.translation.x, n.translation.y, n.translation.z};
    if (n.rotation != glm::quat(1, 0, 0, 0)) out.rotation = {n.rotation.x, n.rotation.y, n.rotation.z, n.rotation.w};
    if (n.scale != glm::vec3(1.0f)) out.scale = {n.scale.x, n.scale.y, n.scale.z};
    return out;
}

}  // namespace

bool WriteGltf(const ModelAsset& model, const std::filesystem::path& file, std::string& error) {
    tinygltf::Model m;
    m.asset.version = "2.0";
    m.asset.generator = "baton-tool";
    m.buffers.emplace_back();
    MaterialIndex written;
    for (size_t i = 0; i < model.meshes.size(); ++i) {
        static const std::vector<std::shared_ptr<Material>> kNone;
        AddMesh(m, *model.meshes[i], i < model.meshMaterials.size() ? model.meshMaterials[i] : kNone, written);
    }
    if (m.buffers[0].data.empty()) {
        m.buffers.clear();  // an empty embedded buffer does not read back
    }
    for (const ModelNode& n : model.nodes) m.nodes.push_back(ToNode(n));
    tinygltf::Scene scene;
    scene.nodes = model.roots;
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    std::error_code ec;
    // The error code is ignored here: if the folder is really missing, the write below fails.
    std::filesystem::create_directories(file.parent_path(), ec);
    tinygltf::TinyGLTF writer;
    // The flags ask for embedded images, embedded buffers, compact output and text rather than
    // binary.
    if (!writer.WriteGltfSceneToFile(&m, file.string(), true, true, false, false)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
