/*
 * Builds the scene the GL render tests share and turns it into pixels they can check. SetUp points
 * the renderer at the off-screen target and adds a camera and a light. A test then adds cubes,
 * calls Frame for an image, and uses Project with Rgb to read the colour where a world point
 * lands.
 */
#include "RenderFixture.h"

#include "platform/render/Primitives.h"

namespace engine::test {

std::shared_ptr<Mesh> CubeMesh() { return primitives::Box(glm::vec3(0.5f)); }

void RenderFixture::SetUp() {
    ASSERT_TRUE(context.IsValid()) << "needs Mesa's EGL (libegl-dev, libgl1-mesa-dri)";
    renderer = std::make_unique<GlRenderer>();
    ASSERT_TRUE(renderer->IsReady());
    renderer->SetScreenTarget(&screen);
    GameObject* cam = scene.CreateObject("Camera");
    cam->GetTransform().SetPosition({0, 0, -5});
    camera = cam->AddComponent<Camera>();
    camera->clearMode = ClearMode::Color;
    camera->clearColor = {0, 0, 0, 1};
    GameObject* sun = scene.CreateObject("Sun");
    sun->AddComponent<DirectionalLight>();
}

MeshRenderer* RenderFixture::AddCube(const glm::vec3& pos, std::shared_ptr<Material> material,
                                     std::shared_ptr<Mesh> mesh) {
    GameObject* obj = scene.CreateObject("Cube");
    obj->GetTransform().SetPosition(pos);
    auto* r = obj->AddComponent<MeshRenderer>();
    r->SetMesh(mesh ? mesh : CubeMesh());
    r->SetSharedMaterial(std::move(material));
    return r;
}

Image RenderFixture::Frame() {
    renderer->RenderFrame(kW, kH);
    auto img = renderer->CaptureScreen();
    EXPECT_TRUE(img.has_value());
    return img.value_or(Image{});
}

glm::ivec2 RenderFixture::Project(const glm::vec3& world) const {
    // Clip w must not be 0, as the next step divides by it. NDC y points up while image rows count
    // down from the top, hence the minus: NDC (0, 0) gives pixel (48, 32).
    glm::vec4 clip = camera->ProjectionMatrix(screen.Aspect()) * camera->ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kW), static_cast<int>((0.5f - ndc.y * 0.5f) * kH)};
}

glm::ivec3 Rgb(const Image& img, glm::ivec2 p) {
    auto px = img.At(p.x, p.y);
    return {px[0], px[1], px[2]};
}

}  // namespace engine::test
