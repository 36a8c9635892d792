#pragma once
// Reads glTF 2.0 files (.gltf with embedded or side buffers, .glb) into a
// ModelAsset. Pure CPU work: safe on a worker thread.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class ModelAsset;

/// Nothing (with the reason in `error`) when the file is missing or malformed.
std::shared_ptr<ModelAsset> ReadGltf(const std::filesystem::path& file, std::string& error);

}  // namespace engine
