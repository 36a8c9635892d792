#pragma once
// A windowless GL renderer drawing a small scene into an off-screen "screen":
// a camera 5 m behind the origin looking along +z, a sun, and helpers to add
// cubes and read pixels.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/HeadlessGlContext.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTarget.h"

namespace engine::test {

std::shared_ptr<Mesh> CubeMesh();

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kW = 96, kH = 64;

    void SetUp() override;

    /// A 1 m cube at `pos` drawn with `material`.
    MeshRenderer* AddCube(const glm::vec3& pos, std::shared_ptr<Material> material,
                          std::shared_ptr<Mesh> mesh = nullptr);
    /// Draws one frame and reads the screen back.
    Image Frame();
    /// Screen pixel where a world point lands (same camera as the frame).
    glm::ivec2 Project(const glm::vec3& world) const;

    HeadlessGlContext context;
    Scene scene{"render"};
    RenderTarget screen{kW, kH, 4};
    std::unique_ptr<GlRenderer> renderer;
    Camera* camera = nullptr;
};

glm::ivec3 Rgb(const Image& img, glm::ivec2 p);

}  // namespace engine::test
