#pragma once
// Axis-aligned box, used for mesh extents (local space) and culling (world space).

#include <glm/glm.hpp>

namespace engine {

/// An axis-aligned box given by its centre and half-size, metres.
struct Bounds {
    glm::vec3 center{0.0f};
    /// Half of the box's size along each axis, metres; never negative.
    glm::vec3 extents{0.0f};

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }

    static Bounds FromMinMax(const glm::vec3& mn, const glm::vec3& mx) {
        return Bounds{(mn + mx) * 0.5f, (mx - mn) * 0.5f};
    }
    /// Grows the box so it holds `p`.
    void Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
    void Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max())); }
    /// The box holding this one after the affine transform `m`.
    Bounds Transformed(const glm::mat4& m) const;
};

}  // namespace engine
