#pragma once
// A scene with one canvas on a 1280x720 screen (scale 1: reference px equal
// screen px), and a driver to play it. Every test starts with no pointer down
// and no focus.

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace engine::ui::test {

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        UiSystem::Instance().SetScreenSize({1280.0f, 720.0f});
        UiSystem::Instance().CancelPointers();
        UiSystem::Instance().SetFocus(nullptr);
    }

    ~UiTest() override {
        UiSystem::Instance().CancelPointers();
        UiSystem::Instance().SetFocus(nullptr);
    }

    engine::SceneManager scenes;
    engine::Scene& scene = scenes.CreateScene("ui");
    Canvas& canvas = CreateCanvas(scene, "Root");
    UiDriver driver;
};

}  // namespace engine::ui::test
