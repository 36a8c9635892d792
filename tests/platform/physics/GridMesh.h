// A square grid of cells x cells quads, two triangles each, centred on the origin in x and z.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/physics/MeshCollider.h"

namespace engine::test {

/// Each vertex's height comes from `height()`, called once per vertex, row by row.
template <class Height>
std::shared_ptr<CollisionMesh> GridMesh(int cells, float cellSize, Height height) {
    auto mesh = std::make_shared<CollisionMesh>();
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            mesh->vertices.emplace_back((x - cells / 2) * cellSize, height(), (z - cells / 2) * cellSize);
    auto index = [&](int x, int z) { return static_cast<uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            mesh->indices.insert(mesh->indices.end(), {index(x, z), index(x, z + 1), index(x + 1, z)});
            mesh->indices.insert(mesh->indices.end(), {index(x + 1, z), index(x, z + 1), index(x + 1, z + 1)});
        }
    return mesh;
}

}  // namespace engine::test
