/*
 * Turns a glTF file into the engine's template in two passes over the parsed tinygltf model.
 * Meshes come first, with the primitives of each merged into one vertex and index array and their
 * materials built once and shared. Nodes come second, because their mesh numbers are checked
 * against the meshes already read. Vertex and index data both go through a common accessor view. A
 * structural error stops the read with a message and no template, while an optional attribute or
 * texture that does not fit is left out.
 */
#include "platform/assets/GltfReader.h"

#include <tiny_gltf.h>

#include <cstring>
#include <map>

#include "platform/assets/ModelAsset.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {

// A typed view of one accessor, checked against its buffer so a malformed file
// cannot make us read outside it.
struct AccessorView {
    // Points into the tinygltf model's buffer, so a view must not outlive the model or a change to
    // that buffer.
    const unsigned char* data = nullptr;
    size_t stride = 0;
    size_t count = 0;
    int componentType = 0;
    int components = 0;

    // Assumes 32-bit float components, which FloatView checks beforehand. Copying with memcpy
    // avoids a misaligned read when offsets are not multiples of four.
    float Float(size_t i, int c) const {
        float f = 0.0f;
        std::memcpy(&f, data + i * stride + static_cast<size_t>(c) * sizeof(float), sizeof f);
        return f;
    }
    std::uint32_t Index(size_t i) const {
        const unsigned char* p = data + i * stride;
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, sizeof v);
                return v;
            }
            default: {
                std::uint32_t v;
                std::memcpy(&v, p, sizeof v);
                return v;
            }
        }
    }
};

// Fills out only on success. An accessor without a buffer view, which glTF allows for sparse or
// all-zero data, is refused.
bool View(const tinygltf::Model& m, int accessorIndex, AccessorView& out) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(m.accessors.size())) {
        return false;
    }
    const auto& acc = m.accessors[accessorIndex];
    if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(m.bufferViews.size())) {
        return false;
    }
    const auto& bv = m.bufferViews[acc.bufferView];
    if (bv.buffer < 0 || bv.buffer >= static_cast<int>(m.buffers.size())) {
        return false;
    }
    int stride = acc.ByteStride(bv);
    int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
    int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(acc.type));
    if (stride <= 0 || compSize <= 0 || comps <= 0) {
        return false;
    }
    const auto& buf = m.buffers[bv.buffer].data;
    size_t start = bv.byteOffset + acc.byteOffset;
    size_t elem = static_cast<size_t>(compSize) * comps;
    // The last element needs only its own bytes, not a full stride. With stride 24, accessor
    // offset 12 and 3 elements of 12 bytes, the view must hold 12 + 2 * 24 + 12 = 72 bytes. The
    // count test keeps count - 1 from wrapping round when the accessor is empty.
    if (acc.count > 0 && (start + (acc.count - 1) * stride + elem > buf.size() ||
                          acc.byteOffset + (acc.count - 1) * stride + elem > bv.byteLength)) {
        return false;
    }
    out = AccessorView{buf.data() + start, static_cast<size_t>(stride), acc.count, acc.componentType, comps};
    return true;
}

// Normalized integer attributes, which glTF permits for colours and texture coordinates, fail
// here, so an optional one is treated as absent. Test the return value, because out may already be
// filled when the type check fails.
bool FloatView(const tinygltf::Model& m, const tinygltf::Primitive& prim, const char* name, int minComps,
               AccessorView& out) {
    auto it = prim.attributes.find(name);
    return it != prim.attributes.end() && View(m, it->second, out) &&
           out.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && out.components >= minComps;
}

std::shared_ptr<Texture> ReadTexture(const tinygltf::Model& m, int textureIndex) {
    if (textureIndex < 0 || textureIndex >= static_cast<int>(m.textures.size())) {
        return nullptr;
    }
    int src = m.textures[textureIndex].source;
    if (src < 0 || src >= static_cast<int>(m.images.size())) {
        return nullptr;
    }
    const auto& img = m.images[src];
    // Accepts 8-bit RGBA whose byte count matches its size, so a 2 by 2 image must hold 16 bytes;
    // other images leave the material untextured.
    if (img.component != 4 || img.bits != 8 || img.image.size() != static_cast<size_t>(img.width) * img.height * 4) {
        return nullptr;
    }
    return std::make_shared<Texture>(Image{img.width, img.height, img.image});
}

std::shared_ptr<Material> ReadMaterial(const tinygltf::Model& m, int index) {
    auto mat = std::make_shared<Material>();
    if (index < 0 || index >= static_cast<int>(m.materials.size())) {
        mat->SetName("Default");
        return mat;
    }
    const auto& src = m.materials[index];
    const auto& pbr = src.pbrMetallicRoughness;
    mat->SetName(src.name);
    // Paint materials are the ones the car assembly recolours through "_HSV".
    if (src.name.rfind("Paint", 0) == 0) {
        mat->SetShading(ShadingModel::CarPaint);
    }
    if (src.extensions.count("KHR_materials_unlit") > 0) {
        mat->SetShading(ShadingModel::Unlit);
    }
    if (src.alphaMode == "BLEND") {
        mat->SetBlend(BlendMode::Transparent);
    }
    const auto& c = pbr.baseColorFactor;
    if (c.size() == 4) {
        mat->SetColor(glm::vec4(c[0], c[1], c[2], c[3]));
    }
    const auto& e = src.emissiveFactor;
    if (e.size() == 3 && (e[0] > 0 || e[1] > 0 || e[2] > 0)) {
        mat->Properties().SetVector("_Emission", glm::vec4(e[0], e[1], e[2], 0.0));
    }
    // Glossiness is the inverse of roughness, so a roughness of 0.7 is stored as 0.3.
    mat->Properties().SetFloat("_Glossiness", static_cast<float>(1.0 - pbr.roughnessFactor));
    if (auto tex = ReadTexture(m, pbr.baseColorTexture.index)) {
        mat->Properties().SetTexture("_MainTex", std::move(tex));
    }
    return mat;
}

// Adds one primitive as a sub-mesh at the end of the mesh. On failure its vertices may already be
// appended, so the caller must drop the mesh.
bool AppendPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& prim, Mesh& mesh, std::string& error) {
    AccessorView pos, nrm, uv, col, idx;
    if (prim.mode != TINYGLTF_MODE_TRIANGLES || !FloatView(m, prim, "POSITION", 3, pos)) {
        error = "primitive without triangle positions";
        return false;
    }
    // Optional attributes count only if they have one entry per position; otherwise the vertex
    // keeps its defaults.
    bool hasN = FloatView(m, prim, "NORMAL", 3, nrm) && nrm.count == pos.count;
    bool hasUv = FloatView(m, prim, "TEXCOORD_0", 2, uv) && uv.count == pos.count;
    bool hasC = FloatView(m, prim, "COLOR_0", 3, col) && col.count == pos.count;
    // File indices start at 0 for each primitive, but the vertices share one array. If 24 vertices
    // are already there, index 3 becomes 27.
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (size_t i = 0; i < pos.count; ++i) {
        Vertex v;
        v.position = {pos.Float(i, 0), pos.Float(i, 1), pos.Float(i, 2)};
        if (hasN) v.normal = {nrm.Float(i, 0), nrm.Float(i, 1), nrm.Float(i, 2)};
        if (hasUv) v.uv = {uv.Float(i, 0), uv.Float(i, 1)};
        if (hasC)
            v.color = {col.Float(i, 0), col.Float(i, 1), col.Float(i, 2), col.components > 3 ? col.Float(i, 3) : 1.0f};
        mesh.vertices.push_back(v);
    }
    SubMesh sm{static_cast<std::uint32_t>(mesh.indices.size()), 0};
    if (prim.indices >= 0) {
        if (!View(m, prim.indices, idx) || idx.components != 1) {
            error = "bad index accessor";
            return false;
        }
        for (size_t i = 0; i < idx.count; ++i) mesh.indices.push_back(base + idx.Index(i));
    } else {
        for (size_t i = 0; i < pos.count; ++i) mesh.indices.push_back(base + static_cast<std::uint32_t>(i));
    }
    sm.indexCount = static_cast<std::uint32_t>(mesh.indices.size()) - sm.firstIndex;
    mesh.subMeshes.push_back(sm);
    return true;
}

bool ReadMeshes(const tinygltf::Model& m, ModelAsset& out, std::string& error) {
    // One Material per file material, shared by every primitive that uses it.
    std::map<int, std::shared_ptr<Material>> materials;
    for (const auto& src : m.meshes) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = src.name;
        std::vector<std::shared_ptr<Material>> mats;
        for (const auto& prim : src.primitives) {
            if (!AppendPrimitive(m, prim, *mesh, error)) {
                error = "mesh " + src.name + ": " + error;
                return false;
            }
            // The map entry starts out null and is filled on first use; primitives without a
            // material share the entry for -1.
            auto& mat = materials[prim.material];
            if (!mat) mat = ReadMaterial(m, prim.material);
            mats.push_back(mat);
        }
        mesh->Finish();
        if (!mesh->IsValid()) {
            error = "mesh " + src.name + ": index outside its vertices";
            return false;
        }
        out.meshes.push_back(std::move(mesh));
        out.meshMaterials.push_back(std::move(mats));
    }
    return true;
}

bool ReadNodes(const tinygltf::Model& m, ModelAsset& out, std::string& error) {
    const int count = static_cast<int>(m.nodes.size());
    std::vector<int> parents(count, -1);
    for (int i = 0; i < count; ++i) {
        const auto& src = m.nodes[i];
        ModelNode n;
        n.name = src.name;
        if (src.translation.size() == 3)
            n.translation = glm::vec3(src.translation[0], src.translation[1], src.translation[2]);
        // glTF stores a quaternion as x, y, z, w, while this glm constructor takes w first: 0, 0,
        // 0, 1 in the file becomes (1, 0, 0, 0).
        if (src.rotation.size() == 4)
            n.rotation = glm::quat(static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                                   static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2]));
        if (src.scale.size() == 3) n.scale = glm::vec3(src.scale[0], src.scale[1], src.scale[2]);
        // ReadMeshes keeps file order, so the file's mesh number also indexes out.meshes; a number
        // past the end becomes -1.
        n.mesh = src.mesh < static_cast<int>(out.meshes.size()) ? src.mesh : -1;
        for (int c : src.children) {
            // A node may have one parent, so a child already claimed is refused and a walk down
            // from a root meets no node twice.
            if (c < 0 || c >= count || c == i || parents[c] != -1) {
                error = "node " + src.name + " has a bad child";
                return false;
            }
            parents[c] = i;
            n.children.push_back(c);
        }
        out.nodes.push_back(std::move(n));
    }
    for (int i = 0; i < count; ++i) {
        if (parents[i] == -1) out.roots.push_back(i);
    }
    // Two nodes that list each other as children both have a parent, which leaves no root to start
    // from.
    if (count > 0 && out.roots.empty()) {
        error = "node hierarchy has a cycle";
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<ModelAsset> ReadGltf(const std::filesystem::path& file, std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string warn;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return nullptr;
    }
    // Exactly .glb selects the binary loader; other extensions, .GLB included, are parsed as JSON
    // text.
    bool ok = file.extension() == ".glb" ? loader.LoadBinaryFromFile(&model, &error, &warn, file.string())
                                         : loader.LoadASCIIFromFile(&model, &error, &warn, file.string());
    if (!ok) {
        return nullptr;
    }
    auto asset = std::make_shared<ModelAsset>();
    if (!ReadMeshes(model, *asset, error) || !ReadNodes(model, *asset, error)) {
        return nullptr;
    }
    return asset;
}

}  // namespace engine
