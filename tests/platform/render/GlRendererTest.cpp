/*
 * Draws small scenes off a test fixture, reads single pixels back and compares them with a colour
 * or with an earlier frame of the same scene. A world point is turned into a pixel by Project,
 * Frame gives the image, and Rgb picks the pixel out of it. Tests of an effect take their
 * reference frame first, then change one thing and draw again, so the order of the Frame calls
 * matters. Exact equality is asked where nothing should have changed, margins where shading or
 * blending has a say.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/PostProcessLayer.h"
#include "tests/support/TempDir.h"

namespace engine::test {
namespace {

std::shared_ptr<Material> Paint(const glm::vec4& color) {
    return std::make_shared<Material>("Paint", ShadingModel::CarPaint, color);
}

TEST_F(RenderFixture, UnlitColourReachesTheScreenAndTheBackgroundStaysClear) {
    AddCube({0, 0, 0}, std::make_shared<Material>("Flat", ShadingModel::Unlit, glm::vec4(1, 0, 0, 1)));
    Image img = Frame();
    ASSERT_EQ(img.width, kW);
    EXPECT_EQ(Rgb(img, Project({0, 0, 0})), glm::ivec3(255, 0, 0));
    EXPECT_EQ(Rgb(img, {1, 1}), glm::ivec3(0, 0, 0));
}

TEST_F(RenderFixture, TwoCopiesOfOnePaintKeepTheirOwnHsvShift) {
    // Material and mesh are the same for both cubes, so a difference in colour can come only from
    // the property blocks.
    auto shared = Paint({0.8f, 0.1f, 0.1f, 1});
    auto mesh = CubeMesh();
    MeshRenderer* left = AddCube({-1.2f, 0, 0}, shared, mesh);
    MeshRenderer* right = AddCube({1.2f, 0, 0}, shared, mesh);
    MaterialPropertyBlock a, b;
    a.SetVector("_HSV", {0, 0, 0, 0});
    b.SetVector("_HSV", {0.5f, 0, 0, 0});  // half a turn: red becomes cyan
    left->SetPropertyBlock(a);
    right->SetPropertyBlock(b);
    Image img = Frame();
    glm::ivec3 l = Rgb(img, Project({-1.2f, 0, -0.5f})), r = Rgb(img, Project({1.2f, 0, -0.5f}));
    EXPECT_GT(l.r, l.g + 60);
    EXPECT_GT(r.g, r.r + 60);
    EXPECT_GT(r.b, r.r + 60);
    EXPECT_FALSE(shared->Properties().GetVector("_HSV").has_value()) << "the shared material is untouched";
}

TEST_F(RenderFixture, HsvSaturationAndValueGainsFollowTheFormula) {
    MeshRenderer* cube = AddCube({0, 0, 0}, Paint({0.8f, 0.1f, 0.1f, 1}));
    glm::ivec2 at = Project({0, 0, -0.5f});
    // Taken before a block is set, as the brightness that the black case is measured against.
    glm::ivec3 base = Rgb(Frame(), at);
    MaterialPropertyBlock grey;
    grey.SetVector("_HSV", {0, -1, 0, 0});
    cube->SetPropertyBlock(grey);
    glm::ivec3 g = Rgb(Frame(), at);
    // With saturation at -1 the channels should meet; 3 steps of 255 are left for rounding and
    // light.
    EXPECT_NEAR(g.r, g.g, 3);
    EXPECT_NEAR(g.g, g.b, 3);
    MaterialPropertyBlock black;
    black.SetVector("_HSV", {0, 0, -1, 0});
    cube->SetPropertyBlock(black);
    glm::ivec3 k = Rgb(Frame(), at);
    // Only the specular highlight (white light) can remain on a black paint.
    EXPECT_LT(k.r, base.r / 2);
}

TEST_F(RenderFixture, ColorShiftZeroIsNeutralAndOtherValuesTint) {
    MeshRenderer* cube =
        AddCube({0, 0, 0}, std::make_shared<Material>("Rock", ShadingModel::Lit, glm::vec4(0.2f, 0.6f, 0.2f, 1)));
    glm::ivec2 at = Project({0, 0, -0.5f});
    // Drawn with no block at all, so the exact match below shows that an explicit 0 equals an
    // unset value.
    glm::ivec3 plain = Rgb(Frame(), at);
    MaterialPropertyBlock zero;
    zero.SetFloat("_ColorShift", 0.0f);
    cube->SetPropertyBlock(zero);
    EXPECT_EQ(Rgb(Frame(), at), plain);
    MaterialPropertyBlock shifted;
    shifted.SetFloat("_ColorShift", 0.25f);
    cube->SetPropertyBlock(shifted);
    EXPECT_NE(Rgb(Frame(), at), plain);
}

TEST_F(RenderFixture, WastedPassDrainsColourAndTurnsOff) {
    AddCube({0, 0, 0}, std::make_shared<Material>("Flat", ShadingModel::Unlit, glm::vec4(0, 0.9f, 0, 1)));
    auto* post = camera->GetGameObject().AddComponent<PostProcessLayer>();
    // Off for the first frame, which gives the untouched picture that both later frames are
    // compared with.
    post->SetEnabled(false);
    glm::ivec2 mid = Project({0, 0, -0.5f});
    Image before = Frame();
    post->SetEnabled(true);
    Image wasted = Frame();
    // Integer arithmetic: a green of 200 before has to fall below 150.
    EXPECT_LT(Rgb(wasted, mid).g, Rgb(before, mid).g * 3 / 4);
    EXPECT_GT(Rgb(wasted, {0, 0}).r, Rgb(wasted, {0, 0}).g + 40) << "red vignette in the corner";
    post->SetEnabled(false);
    EXPECT_EQ(Rgb(Frame(), mid), Rgb(before, mid));
}

TEST_F(RenderFixture, ContactShadowDarkensTheGroundUnderItsObject) {
    // A cube one unit high centred at y = -1.5 has its top at -1.0, the height the shadow object
    // is placed at. Being unlit, the ground cannot darken through lighting.
    auto ground = AddCube({0, -1.5f, 2},
                          std::make_shared<Material>("Ground", ShadingModel::Unlit, glm::vec4(0.8f, 0.8f, 0.8f, 1)));
    ground->GetTransform().SetLocalScale({8, 1, 8});
    GameObject* shadowObj = scene.CreateObject("Shadow");
    shadowObj->GetTransform().SetPosition({0, -1.0f, 0});
    glm::ivec2 under = Project({0, -1.0f, 0});
    // The component is added only after this frame, so the same pixel is seen without and with the
    // shadow.
    glm::ivec3 lit = Rgb(Frame(), under);
    auto* shadow = shadowObj->AddComponent<ContactShadow>();
    shadow->opacity = 0.7f;
    EXPECT_LT(Rgb(Frame(), under).r, lit.r - 80);
}

TEST_F(RenderFixture, OffscreenTargetIsDrawnAndCapturedToPng) {
    AddCube({0, 0, 0}, std::make_shared<Material>("Flat", ShadingModel::Unlit, glm::vec4(0, 0, 1, 1)));
    RenderTarget target(40, 30, 4);
    EXPECT_FALSE(renderer->CaptureTarget(target).has_value()) << "never drawn";
    GameObject* second = scene.CreateObject("Second");
    second->GetTransform().SetPosition({0, 0, -4});
    auto* cam2 = second->AddComponent<Camera>();
    // The camera keeps the address of a local, so the target must outlive the frames drawn with
    // it.
    cam2->target = &target;
    cam2->clearMode = ClearMode::Color;
    cam2->clearColor = {1, 1, 1, 1};
    // The returned image is not needed; the call is made so that the second camera fills its
    // target.
    Frame();
    auto img = renderer->CaptureTarget(target);
    ASSERT_TRUE(img.has_value());
    // The middle of the 40 by 30 target shows the cube, the corner only the clear colour.
    EXPECT_EQ(Rgb(*img, {20, 15}), glm::ivec3(0, 0, 255));
    EXPECT_EQ(Rgb(*img, {0, 0}), glm::ivec3(255, 255, 255));
    TempDir dir;
    auto file = dir.Path() / "target.png";
    ASSERT_TRUE(img->SavePng(file));
    auto back = Image::Load(file);
    ASSERT_TRUE(back.has_value());
    // PNG is lossless, so the pixels must come back identical, not merely close.
    EXPECT_EQ(back->pixels, img->pixels);
    EXPECT_FALSE(img->SavePng(dir.Path() / "missing" / "x.png"));
}

}  // namespace
}  // namespace engine::test
