/*
 * Builds a full-window overlay with a title, a bar and a percentage, then hands its changing parts
 * to a SceneLoader that is set to start by itself and bring up the main menu.
 */
#include "app/scenes/LoadingScene.h"

#include "app/scenes/MainMenuScene.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"
#include "race/SceneLoader.h"

namespace baton {

void BuildLoadingScene(engine::Scene& scene) {
    namespace ui = engine::ui;
    ui::Canvas& canvas = ui::CreateCanvas(scene, "Loading", 100);
    ui::Image& overlay = ui::Create<ui::Image>(canvas, "Overlay");
    overlay.SetAnchors({0, 0}, {1, 1});
    overlay.SetOffsets({0, 0}, {0, 0});
    overlay.SetColor({0.05f, 0.07f, 0.11f, 1});
    // The group sits on the overlay, the parent of the title, bar and percentage, so fading it
    // fades them all together.
    auto* group = overlay.GetGameObject().AddComponent<ui::CanvasGroup>();
    ui::Label& title = ui::CreateLabel(overlay, "Title", "BATON", ui::style::kTitleFontSize * 1.6f);
    title.SetRect({0, -80}, {600, 90}, {0.5f, 0.5f});
    ui::Image& bar = ui::Create<ui::Image>(overlay, "Bar");
    bar.SetRect({0, 40}, {640, 28}, {0.5f, 0.5f});
    bar.SetColor(ui::style::kTrack);
    ui::Image& fill = ui::Create<ui::Image>(bar, "Fill");
    fill.SetAnchors({0, 0}, {1, 1});
    fill.SetOffsets({0, 0}, {0, 0});
    fill.SetColor(ui::style::kAccent);
    fill.SetFillMethod(ui::FillMethod::Horizontal);
    // The fill is stretched over the whole bar, so at 0 none of it shows and at 0.5 one half does.
    fill.SetFillAmount(0.0f);
    ui::Label& percent = ui::CreateLabel(overlay, "Percent", "%", ui::style::kFontSize);
    percent.SetRect({0, 90}, {200, 40}, {0.5f, 0.5f});
    // The loader must not sit on the overlay it hides.
    auto* loader = scene.CreateObject("SceneLoader")->AddComponent<SceneLoader>();
    loader->loadingFill = &fill;
    loader->loadingPercent = &percent;
    loader->fadeGroup = group;
    // Both names are string_view constants, so they are turned into strings here. The first is the
    // scene to load, the second the one built here, which unloads afterwards.
    loader->sceneName = std::string(kMainMenuSceneName);
    loader->thisSceneName = std::string(kLoadingSceneName);
    loader->loadOnStart = true;
}

}  // namespace baton
