#pragma once
// Simple meshes built in code: boxes, cylinders, flat discs and planes, for
// stages, grounds, placeholders and tests. Sizes in metres, centred on the
// origin unless said otherwise; flat normals.

#include <memory>

#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"

namespace engine::primitives {

/// A box of half-size `half`.
std::shared_ptr<Mesh> Box(const glm::vec3& half);
/// A cylinder standing on y = 0 up to `height`, with `segments` sides.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 32);
/// A horizontal square at y = 0, facing up.
std::shared_ptr<Mesh> Plane(float halfSize);

}  // namespace engine::primitives
