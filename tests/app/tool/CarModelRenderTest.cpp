/*
 * Draws one generated car off screen and judges the picture by counting pixels of a few colour
 * classes, so no reference image has to be kept. The car model is instantiated into a scene, a
 * wheel is hung on each of its holder nodes, and a camera and a directional light are added before
 * the frame is rendered and captured. The limits are fractions of the picture's area, wide enough
 * to allow small changes in shape or shading.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/tool/CarModelGenerator.h"
#include "platform/assets/ModelAsset.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/HeadlessGlContext.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTarget.h"

namespace baton {
namespace {

// A generated car with a generated wheel on each holder, seen from the front
// three-quarter view: the picture must show a painted body and dark tyres.
TEST(CarModelRender, GeneratedCarShowsPaintAndWheelsAgainstTheSky) {
    // The context comes first because the renderer and the target need a current one to create
    // their GL objects. Being declared first it is also destroyed last, after both of them.
    engine::HeadlessGlContext context;
    ASSERT_TRUE(context.IsValid());
    engine::GlRenderer renderer;
    engine::RenderTarget screen(320, 200, 4);
    renderer.SetScreenTarget(&screen);
    engine::Scene scene("shot");
    auto car = GenerateCar("Pebble", ShapeForCar("Pebble", 0));
    auto wheel = GenerateWheel("Wheel_0", 0);
    engine::GameObject* root = car->Instantiate(scene, nullptr);
    for (const char* holder : kWheelHolders) {
        engine::Transform* h = root->GetTransform().Find(holder);
        ASSERT_NE(h, nullptr);
        engine::GameObject* w = wheel->Instantiate(scene, &h->GetGameObject());
        // The wheel's size comes from the car's shape: a wheelRadius of 0.35 gives a scale of 0.7,
        // and 0.5 leaves the wheel as generated.
        w->GetTransform().SetLocalScale(glm::vec3(ShapeForCar("Pebble", 0).wheelRadius / 0.5f));
    }
    engine::GameObject* cam = scene.CreateObject("Camera");
    cam->GetTransform().SetPosition({3.5f, 1.8f, 5.0f});
    cam->GetTransform().LookAt({0, 0.6f, 0});
    cam->AddComponent<engine::Camera>()->fieldOfView = 45.0f;
    engine::GameObject* sun = scene.CreateObject("Sun");
    sun->GetTransform().LookAt({-0.4f, -1.0f, -0.6f});
    sun->AddComponent<engine::DirectionalLight>();
    renderer.RenderFrame(320, 200);
    auto img = renderer.CaptureScreen();
    ASSERT_TRUE(img.has_value());
    if (const char* out = std::getenv("BATON_BINARY_DIR"))
        img->SavePng(std::filesystem::path(out) / "generated-car.png");
    int sky = 0, dark = 0, painted = 0;
    for (int y = 0; y < img->height; ++y) {
        // This holds only while the car stays clear of the left edge; a camera that let it touch
        // column 0 would spoil the reference for those rows.
        auto edge = img->At(0, y);  // the sky is a vertical gradient; the left edge shows it
        for (int x = 0; x < img->width; ++x) {
            auto p = img->At(x, y);
            auto top = edge;
            // Sum of the three channel differences: (125, 165, 215) against an edge of (120, 160,
            // 210) gives 15 and counts as sky.
            int diff = std::abs(p[0] - top[0]) + std::abs(p[1] - top[1]) + std::abs(p[2] - top[2]);
            sky += diff < 30;
            dark += p[0] < 40 && p[1] < 40 && p[2] < 40;
            // The spread between the strongest and weakest channel measures saturation: grey (90,
            // 90, 90) gives 0, a red of (200, 40, 30) gives 170. The three tallies are
            // independent, so one pixel may count in more than one.
            painted += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60;
        }
    }
    // At 320 x 200 the total is 64000, so sky must lie between 16000 and 57600 pixels, with more
    // than 640 dark and 3200 painted ones.
    const int total = img->width * img->height;
    EXPECT_GT(sky, total / 4) << "background visible";
    EXPECT_LT(sky, total * 9 / 10) << "car covers part of the view";
    EXPECT_GT(dark, total / 100) << "tyres and trim";
    EXPECT_GT(painted, total / 20) << "saturated paint";
}

}  // namespace
}  // namespace baton
