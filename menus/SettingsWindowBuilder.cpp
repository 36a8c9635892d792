/*
 * Builds the settings screen in code: a centred panel with a title, a Back button, a row of three
 * tab buttons and one content page per tab. Buttons and pages are made separately and meet only in
 * the categories manager, where the WindowID of a button must match the one its page is registered
 * under. The controls of the audio and game pages are handed to their window components by
 * pointer, and those components do the rest. BuildSettingsDemo puts the screen into a window
 * manager of its own, with a button to open it again.
 */
#include "menus/SettingsWindowBuilder.h"

#include <string>
#include <vector>

#include "menus/CatAudioSettingsWindow.h"
#include "menus/CatGameSettingsWindow.h"
#include "menus/CatInfoSettingsWindow.h"
#include "menus/SelectionSpriteSwap.h"
#include "menus/SettingsWindow.h"
#include "menus/WidgetBuilding.h"
#include "menus/framework/CategoriesWindowManager.h"
#include "menus/framework/MainCategoryButton.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"

namespace baton {
namespace {

namespace ui = engine::ui;

constexpr const char* kOptionNormal = "ui/option_normal";
constexpr const char* kOptionSelected = "ui/option_selected";
// The upgrade screen uses the same two tab keys with the same colours; change them together.
constexpr const char* kTabNormal = "ui/tab_normal";
constexpr const char* kTabSelected = "ui/tab_selected";
constexpr const char* kGameVersion = "1.0";
constexpr const char* kAbout =
    "Baton is a car game: collect cars, tune and paint them in the garage,\n"
    "race up to seven players online in relay races, and score points in\n"
    "long jump, bowling and darts stunt events.";
constexpr const char* kLicences =
    "Built with: SDL2 (zlib), Dear ImGui (MIT), Bullet Physics (zlib), ENet (MIT),\n"
    "spdlog (MIT), {fmt} (MIT), nlohmann/json (MIT), SQLite (public domain),\n"
    "tinygltf (MIT), stb (public domain), GLM (MIT), msgpack-c (Boost),\n"
    "pugixml (MIT), CLI11 (BSD-3-Clause).";

// Called before any widget is made, so that the four keys exist when the buttons below refer to
// them.
void EnsureSelectionSprites() {
    EnsureFlatSprite(kOptionNormal, ui::style::kTrack);
    EnsureFlatSprite(kOptionSelected, ui::style::kAccent);
    EnsureFlatSprite(kTabNormal, ui::style::kPanelLight);
    EnsureFlatSprite(kTabSelected, ui::style::kAccentDark);
}

/// A tab window: its component on a holder under the panel's content area, its own content
/// object as main panel (hidden until the tab opens).
template <class W>
W& CreateTab(ui::Widget& panel, const char* name, ui::Widget*& content) {
    ui::Widget& holder = CreateArea(panel, name);
    // Insets within the 900x600 panel: 40 at the sides, 190 at the top for the title and tab row,
    // 30 at the bottom. That leaves each page 820x380 units, and the positions used in the tabs
    // count from its corner.
    holder.SetOffsets({40.0f, 190.0f}, {-40.0f, -30.0f});
    W& window = *holder.GetGameObject().AddComponent<W>();
    content = &CreateArea(holder, "Content");
    content->SetActive(false);
    window.mainPanel = &content->GetGameObject();
    return window;
}

// A button that shows whether it is the current choice by its picture. The normal sprite has to be
// set before SelectionSpriteSwap::Init runs, because Init takes the picture it finds as the normal
// one. No target image is set, so Init uses the button's own.
ui::Button& CreateOption(ui::Widget& parent, const char* name, const char* caption, glm::vec2 position) {
    ui::Button& button = ui::CreateButton(parent, name, caption);
    button.SetRect(position, {240.0f, ui::style::kTouchTarget});
    button.SetSprite(kOptionNormal);
    button.SetColor(ui::style::kText);  // no tint: the sprite's own colour shows
    button.SetCornerRadius(ui::style::kCornerRadius);
    SelectionSpriteSwap& swap = *button.GetGameObject().AddComponent<SelectionSpriteSwap>();
    swap.selectedSprite = kOptionSelected;
    return button;
}

// The slider works in the range 0 to 1. The label beside it starts empty, and the window component
// receives both.
void BuildAudioTab(ui::Widget& panel, CategoriesWindowManager& tabs) {
    ui::Widget* content = nullptr;
    auto& audio = CreateTab<CatAudioSettingsWindow>(panel, "Audio", content);
    PlaceLabel(*content, "Caption", "Music volume", {0.0f, 0.0f}, ui::style::kFontSize);
    ui::Slider& slider = ui::Create<ui::Slider>(*content, "Volume");
    slider.SetRect({0.0f, 70.0f}, {600.0f, ui::style::kTouchTarget});
    slider.SetRange(0.0f, 1.0f);
    ui::Label& value = ui::CreateLabel(*content, "VolumeValue", "", ui::style::kTitleFontSize);
    value.SetRect({630.0f, 70.0f}, {150.0f, ui::style::kTouchTarget});
    audio.musVolSlider = &slider;
    audio.musVolTex = &value;
    tabs.Register(WindowID::CatAudioSettings, audio);
}

// Builds two groups of choices, three for the controls and two for the speed unit.
void BuildGameTab(ui::Widget& panel, CategoriesWindowManager& tabs) {
    ui::Widget* content = nullptr;
    auto& game = CreateTab<CatGameSettingsWindow>(panel, "Game", content);
    PlaceLabel(*content, "ControlsCaption", "Controls", {0.0f, 0.0f}, ui::style::kFontSize);
    const char* controls[][2] = {{"Arrows", "Arrows"}, {"SteeringWheel", "Wheel"}, {"Gyroscope", "Tilt"}};
    for (int i = 0; i < 3; ++i) {
        // Nothing on a button says which mode it stands for except its object name and its place
        // in this list, so the order is part of the contract with the window. At steps of 260 and
        // a width of 240 the buttons stand at 0, 260 and 520, with gaps of 20.
        game.inputModeOptionsButtons.push_back(
            &CreateOption(*content, controls[i][0], controls[i][1], {260.0f * static_cast<float>(i), 50.0f}));
    }
    PlaceLabel(*content, "SpeedCaption", "Speed unit", {0.0f, 150.0f}, ui::style::kFontSize);
    game.speedModeOptionsButtons.push_back(&CreateOption(*content, "Kmh", "km/h", {0.0f, 200.0f}));
    game.speedModeOptionsButtons.push_back(&CreateOption(*content, "Mph", "mp/h", {260.0f, 200.0f}));
    tabs.Register(WindowID::CatGameSettings, game);
}

// Fixed texts only, so the window component is given no controls. The two long texts get a box of
// their own size and carry their own line breaks.
void BuildInfoTab(ui::Widget& panel, CategoriesWindowManager& tabs) {
    ui::Widget* content = nullptr;
    auto& info = CreateTab<CatInfoSettingsWindow>(panel, "Info", content);
    PlaceLabel(*content, "About", kAbout, {0.0f, 0.0f}, ui::style::kSmallFontSize).SetSize({800.0f, 100.0f});
    PlaceLabel(*content, "Version", std::string("Version ") + kGameVersion, {0.0f, 110.0f}, ui::style::kFontSize);
    PlaceLabel(*content, "Licences", kLicences, {0.0f, 160.0f}, ui::style::kSmallFontSize).SetSize({800.0f, 130.0f});
    tabs.Register(WindowID::CatInfoSettings, info);
}

// Three buttons of 260 take 780 of the row's 820 units, which leaves 40 for the two gaps. The
// entries give the order from left to right.
void BuildTabButtons(ui::Widget& panel, CategoriesWindowManager& tabs) {
    ui::Widget& row = ui::Create<ui::Widget>(panel, "Tabs");
    row.SetRect({40.0f, 100.0f}, {820.0f, ui::style::kTouchTarget});
    auto& layout = *row.GetGameObject().AddComponent<ui::HorizontalLayout>();
    layout.SetSpacing(ui::style::kSpacing);
    layout.SetControlCrossSize(true);
    const std::pair<const char*, WindowID> entries[] = {{"Audio", WindowID::CatAudioSettings},
                                                        {"Game", WindowID::CatGameSettings},
                                                        {"Info", WindowID::CatInfoSettings}};
    for (const auto& [name, id] : entries) {
        ui::Button& button = ui::CreateButton(row, name, name);
        button.SetSize({260.0f, ui::style::kTouchTarget});
        button.SetSprite(kTabNormal);
        button.SetColor(ui::style::kText);
        ui::Image& mark = ui::Create<ui::Image>(button, "Selected");
        mark.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        // A bar 6 units high along the button's bottom edge, inset by 12 on both sides.
        mark.SetOffsets({12.0f, -8.0f}, {-12.0f, -2.0f});
        mark.SetColor(ui::style::kText);
        mark.SetRaycastTarget(false);
        auto& tab = *button.GetGameObject().AddComponent<MainCategoryButton>();
        tab.targetWindow = id;
        // A selected tab has two signs, this bar and the selected sprite; the component gets both.
        tab.seletionIdicator = &mark.GetGameObject();
        tab.selectedSprite = kTabSelected;
        tabs.categoryButtons.push_back(&tab);
    }
}

}  // namespace

SettingsWindow& BuildSettingsWindow(ui::Widget& parent) {
    EnsureSelectionSprites();
    ui::Widget& root = CreateArea(parent, "Settings");
    auto& window = *root.GetGameObject().AddComponent<SettingsWindow>();
    // The tab manager sits on the same object as the window, which passes Init and Open on to it.
    auto& tabs = *root.GetGameObject().AddComponent<CategoriesWindowManager>();
    window.categoriesWindowManager = &tabs;

    ui::Panel& panel = ui::CreatePanel(root, "Panel");
    panel.SetRect({0.0f, 0.0f}, {900.0f, 600.0f}, {0.5f, 0.5f});
    panel.SetCornerRadius(ui::style::kCornerRadius);
    window.mainPanel = &panel.GetGameObject();
    ui::Label& title = PlaceLabel(panel, "Title", "Settings", {40.0f, 24.0f}, ui::style::kTitleFontSize);
    title.SetSize({500.0f, 60.0f});
    ui::Button& back = ui::CreateButton(panel, "Back", "Back");
    back.SetRect({-30.0f, 20.0f}, {200.0f, ui::style::kTouchTarget}, {1.0f, 0.0f});
    window.backButton = &back;

    BuildTabButtons(panel, tabs);
    BuildAudioTab(panel, tabs);
    BuildGameTab(panel, tabs);
    BuildInfoTab(panel, tabs);
    // The panel stays hidden until the window is opened; the root object with the components
    // remains active.
    panel.SetActive(false);
    return window;
}

// Runs the settings screen on its own, in a manager that holds this one window.
WindowManager& BuildSettingsDemo(ui::Widget& parent) {
    ui::Widget& holder = CreateArea(parent, "SettingsDemo");
    auto& manager = *holder.GetGameObject().AddComponent<WindowManager>();
    // The lobby's settings button: Back closes the window (nothing is behind it here), this
    // brings it back.
    ui::Button& open = ui::CreateButton(holder, "Open", "Settings");
    open.SetRect({16.0f, -16.0f}, {160.0f, ui::style::kTouchTarget}, {0.0f, 1.0f});
    // Release() keeps the handler connected after this function ends. It refers to the manager
    // component, which belongs to the holder object above the button.
    open.OnClick.Subscribe([&manager] { manager.Open(WindowID::Settings, false); }).Release();
    // The window has to be registered before Init and Open, which work on what the manager holds.
    manager.Register(WindowID::Settings, BuildSettingsWindow(holder));
    manager.Init({});
    manager.Open(WindowID::Settings, true);
    return manager;
}

}  // namespace baton
