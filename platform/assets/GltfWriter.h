#pragma once
// Writes a ModelAsset as a self-contained glTF 2.0 file (.gltf, buffers embedded
// as base64) that GltfReader and modelling tools read back. Materials keep their
// name (a "Paint" prefix marks car paint), base colour, emission, glossiness
// (as 1 - roughness), blending and the unlit flag; textures are not written.

#include <filesystem>
#include <string>

namespace engine {

class ModelAsset;

/// False (with the reason in `error`) when the file cannot be written.
bool WriteGltf(const ModelAsset& model, const std::filesystem::path& file, std::string& error);

}  // namespace engine
