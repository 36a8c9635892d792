#pragma once
/// Collision triangles from a model template: every mesh under a node (the whole
/// model by default) baked into one CollisionMesh in that node's space (metres), for a
/// MeshCollider on the object the node is copied to (track geometry, obstacles).
#include <memory>

namespace engine {
class ModelAsset;
struct CollisionMesh;
}  // namespace engine

namespace baton {

/// Nothing (and a log line) when the model has no such node or no triangles under it.
std::shared_ptr<engine::CollisionMesh> CollisionMeshOf(const engine::ModelAsset& model, int node = -1);

}  // namespace baton
