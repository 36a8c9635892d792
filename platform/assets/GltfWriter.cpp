#include "platform/assets/GltfWriter.h"

#include <tiny_gltf.h>

#include <algorithm>

#include "platform/assets/ModelAsset.h"

namespace engine {

namespace {

// Appends raw bytes to buffer 0 (4-byte aligned) and returns a new buffer view.
int AddView(tinygltf::Model& m, const void* data, size_t bytes, int target) {
    auto& buf = m.buffers[0].data;
    while (buf.size() % 4 != 0) buf.push_back(0);
    tinygltf::BufferView bv;
    bv.buffer = 0;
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
    mat.pbrMetallicRoughness.metallicFactor = 0.0;
    mat.pbrMetallicRoughness.roughnessFactor = 1.0 - src.Properties().GetFloat("_Glossiness").value_or(0.3f);
    if (auto e = src.Properties().GetVector("_Emission")) {
        mat.emissiveFactor = {e->r, e->g, e->b};
    }
    if (src.Blend() == BlendMode::Transparent) {
        mat.alphaMode = "BLEND";
    }
    if (src.Shading() == ShadingModel::Unlit) {
        mat.extensions["KHR_materials_unlit"] = tinygltf::Value(tinygltf::Value::Object());
        if (std::find(m.extensionsUsed.begin(), m.extensionsUsed.end(), "KHR_materials_unlit") == m.extensionsUsed.end())
            m.extensionsUsed.push_back("KHR_materials_unlit");
    }
    mat.doubleSided = true;
    m.materials.push_back(mat);
    return static_cast<int>(m.materials.size()) - 1;
}

void AddMesh(tinygltf::Model& m, const Mesh& mesh, const std::vector<std::shared_ptr<Material>>& mats) {
    const size_t n = mesh.vertices.size();
    int vview = AddView(m, mesh.vertices.data(), n * sizeof(Vertex), TINYGLTF_TARGET_ARRAY_BUFFER);
    m.bufferViews[vview].byteStride = sizeof(Vertex);
    int pos = AddAccessor(m, vview, offsetof(Vertex, position), n, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT);
    const Bounds& b = mesh.LocalBounds();
    m.accessors[pos].minValues = {b.Min().x, b.Min().y, b.Min().z};
    m.accessors[pos].maxValues = {b.Max().x, b.Max().y, b.Max().z};
    int nrm = AddAccessor(m, vview, offsetof(Vertex, normal), n, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT);
    int uv = AddAccessor(m, vview, offsetof(Vertex, uv), n, TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT);
    int col = AddAccessor(m, vview, offsetof(Vertex, color), n, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT);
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
        prim.attributes = {{"POSITION", pos}, {"NORMAL", nrm}, {"TEXCOORD_0", uv}, {"COLOR_0", col}};
        prim.indices = AddAccessor(m, iview, sm.firstIndex * sizeof(std::uint32_t), sm.indexCount, TINYGLTF_TYPE_SCALAR,
                                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
        if (!mats.empty()) {
            prim.material = AddMaterial(m, *mats[std::min(s, mats.size() - 1)]);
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
    for (size_t i = 0; i < model.meshes.size(); ++i) {
        static const std::vector<std::shared_ptr<Material>> kNone;
        AddMesh(m, *model.meshes[i], i < model.meshMaterials.size() ? model.meshMaterials[i] : kNone);
    }
    for (const ModelNode& n : model.nodes) m.nodes.push_back(ToNode(n));
    tinygltf::Scene scene;
    scene.nodes = model.roots;
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    tinygltf::TinyGLTF writer;
    if (!writer.WriteGltfSceneToFile(&m, file.string(), true, true, false, false)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
