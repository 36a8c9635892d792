#pragma once
// A headless menu world for tests: a TestWorld (virtual clock, seeded random, UTC clock at
// 2024-01-01, data folder in a temporary folder), one canvas on a 1280x720 screen, a driver
// that clicks by name path, and no profile until the test loads one.
#include <gtest/gtest.h>

#include <string>

#include "data/C.h"
#include "data/PlayerSave.h"
#include "data/PrefsHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace baton::test {

class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        engine::ui::UiSystem::Instance().SetScreenSize({1280.0f, 720.0f});
        engine::ui::UiSystem::Instance().CancelPointers();
        PlayerSave::ResetInstance();
    }
    ~MenuTest() override {
        engine::ui::UiSystem::Instance().CancelPointers();
        PlayerSave::ResetInstance();
        engine::SettingsStore::CloseShared();
    }

    /// Loads the profile from the (empty) store of this world and returns it.
    PlayerSave& LoadProfile() {
        PlayerSave::LoadPlayer();
        return *PlayerSave::Instance();
    }
    /// A fresh profile read back from the store, as the next scene would see it.
    static std::unique_ptr<PlayerSave> StoredProfile() {
        std::string text;
        std::string error;
        if (!PrefsHelper::LoadString(C::PlayerSavePrefsKey, text)) return nullptr;
        return PlayerSave::FromJson(text, error);
    }

    /// A stretched container object under `parent` (or the canvas).
    engine::ui::Widget& Area(const std::string& name, engine::ui::Widget* parent = nullptr) {
        auto& area = engine::ui::Create<engine::ui::Widget>(parent ? *parent : canvas, name);
        area.Stretch();
        return area;
    }

    engine::test::TestWorld world;
    engine::ui::Canvas& canvas = engine::ui::CreateCanvas(world.Scene(), "Root");
    engine::ui::UiDriver driver;
    engine::LogCapture log;
};

}  // namespace baton::test
