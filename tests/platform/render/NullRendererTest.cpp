/*
 * Checks culling and draw order without a GL context. One test counts the draw calls NullRenderer
 * reports for a scene built around a camera; the other looks at the transparent list that
 * BuildDrawList makes for a camera. Neither passes its Scene on: RenderFrame and CamerasInOrder
 * take no scene argument, so they reach the objects through state outside the test.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace engine::test {

std::shared_ptr<Mesh> CubeMesh();

namespace {

// The null renderer culls like the GL one: only what the camera could see counts.
TEST(NullRenderer, CountsOnlyVisibleRenderersOnTheCamerasLayers) {
    Scene scene("null");
    GameObject* camObj = scene.CreateObject("Camera");
    auto* cam = camObj->AddComponent<Camera>();
    // The mask has one bit per layer: 1u << 0 admits layer 0, so the cube on layer 3 is left out.
    cam->cullingMask = 1u << 0;
    auto mat = std::make_shared<Material>();
    auto add = [&](const glm::vec3& pos, int layer) {
        GameObject* o = scene.CreateObject("o");
        o->GetTransform().SetPosition(pos);
        o->SetLayer(layer);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(CubeMesh());
        r->SetSharedMaterial(mat);
        return o;
    };
    add({0, 0, 5}, 0);                    // in view
    add({0, 0, -5}, 0);                   // behind the camera
    add({0, 0, 5}, 3);                    // layer not drawn
    add({0, 0, 5}, 0)->SetActive(false);  // inactive
    add({0, 0, 5000}, 0);                 // beyond the far plane
    NullRenderer r;
    r.RenderFrame(640, 480);
    EXPECT_EQ(r.LastFrame().cameras, 1u);
    EXPECT_EQ(r.LastFrame().drawCalls, 1u);
    EXPECT_FALSE(r.CaptureScreen().has_value());
}

TEST(NullRenderer, TransparentItemsDrawFarthestFirst) {
    Scene scene("order");
    scene.CreateObject("Camera")->AddComponent<Camera>();
    auto glass = std::make_shared<Material>();
    glass->SetBlend(BlendMode::Transparent);
    // Created in the order 3, 9, 6, which is sorted neither way, so creation order or its reverse
    // can't pass for a sort by distance.
    for (float z : {3.0f, 9.0f, 6.0f}) {
        GameObject* o = scene.CreateObject("g");
        o->GetTransform().SetPosition({0, 0, z});
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(CubeMesh());
        r->SetSharedMaterial(glass);
    }
    DrawList list = BuildDrawList(*CamerasInOrder().front(), 1.0f);
    ASSERT_EQ(list.transparent.size(), 3u);
    EXPECT_GT(list.transparent[0].distance, list.transparent[1].distance);
    EXPECT_GT(list.transparent[1].distance, list.transparent[2].distance);
}

}  // namespace
}  // namespace engine::test
