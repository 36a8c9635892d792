/*
 * Assembles the widget tree of the upgrade screen, wires its components together and hands the
 * window back hidden. The window and its two category managers are created first, and Parts
 * carries them through the helpers. Each category or sub-category gets a tab button and a tab
 * window, tied together only by a shared WindowID. The sub-categories of all categories sit in the
 * one nested manager, so their ids must differ across categories. Option buttons carry a target
 * and a level and are gathered in holders that the window lists, while the paint controls go to
 * the window's colour module.
 */
#include "menus/PartsUpgradeWindowBuilder.h"

#include <cmath>
#include <string>
#include <vector>

#include "data/ContentCatalogues.h"
#include "menus/CarPropUpgradeButton.h"
#include "menus/ModalDialogBuilders.h"
#include "menus/PartsUpgradeTabs.h"
#include "menus/PartsUpgradeWindow.h"
#include "menus/WidgetBuilding.h"
#include "menus/framework/CategoriesWindowManager.h"
#include "menus/framework/MainCategoryButton.h"
#include "menus/framework/SubCategoryButton.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/VerticalLayout.h"

namespace baton {
namespace {

namespace ui = engine::ui;
using glm::vec2;

constexpr const char* kTabNormal = "ui/tab_normal";
constexpr const char* kTabSelected = "ui/tab_selected";
constexpr const char* kSpectrum = "ui/paint_spectrum";
constexpr float kRowHeight = 48.0f;
// The sum of TabRow's top (8), kRowHeight (48) and a gap of 8; a change to either of the first two
// needs a change here, or the options slide under the tabs.
constexpr float kContentTop = 64.0f;  // below a category's sub-category tabs
// Upper bound for body parts: the window shows as many of these buttons as the model has parts, so
// a fifth part would have no button.
constexpr int kPartVariants = 4;
constexpr int kWheelModels = 10;

// One button to be made: `name` becomes the object name in the widget path, `caption` the visible
// text, and `level` the value the button hands on when chosen.
struct Option {
    std::string name, caption;
    int level;
};

using HolderMaker = PartUpdateButtonHolder& (*)(ui::Widget& area, const char* name, ui::Widget*& content);

// One row of a category's table, from which OptionTabs makes both the tab button and the tab
// window.
struct OptionTab {
    const char* name;
    const char* caption;
    WindowID id;
    // A function pointer, because the window class differs from row to row and a type cannot be
    // stored in a table; MakeHolder<W> supplies it.
    HolderMaker make;
    CarPropTarget target;
};

// What the helpers fill in while the screen is built. It holds references only and lives no longer
// than the build call.
struct Parts {
    PartsUpgradeWindow& window;
    CategoriesWindowManager& categories;
    CategoriesWindowManager& subCategories;
};

/// A tab window: its component on a stretched holder under `area`, its own content object as
/// main panel (hidden until the tab opens).
template <class W>
W& Tab(ui::Widget& area, const char* name, ui::Widget*& content) {
    ui::Widget& holder = CreateArea(area, name);
    W& window = *holder.GetGameObject().AddComponent<W>();
    content = &CreateArea(holder, "Content");
    // Only the content is hidden; the holder object with the window component on it stays active.
    content->SetActive(false);
    window.mainPanel = &content->GetGameObject();
    return window;
}

// Gives Tab<W> one common signature for OptionTab::make. W must derive from
// PartUpdateButtonHolder, as the result is returned as that base; `content` is set by the call and
// must not be read before it.
template <class W>
PartUpdateButtonHolder& MakeHolder(ui::Widget& area, const char* name, ui::Widget*& content) {
    return Tab<W>(area, name, content);
}

// Names and levels count from 0, captions from `first`: prefix "Wheel", caption "Rims ", first 1
// and count 10 give Wheel0 "Rims 1" with level 0 up to Wheel9 "Rims 10" with level 9.
std::vector<Option> Levels(const char* prefix, const char* caption, int first, int count) {
    std::vector<Option> out;
    for (int i = 0; i < count; ++i) {
        std::string n = std::to_string(i);
        out.push_back({prefix + n, caption + std::to_string(first + i), i});
    }
    return out;
}

// Picks the button list by kind of target: wheels get Stock and ten sets, body parts four styles,
// and the remaining targets four upgrade levels.
std::vector<Option> OptionsOf(CarPropTarget target) {
    if (target == CarPropTarget::Wheel) {
        // Stock is level -1 so that the sets keep levels 0 to 9. The window's targetLevel also
        // starts at -1, so the level alone does not tell Stock from no choice; the target does.
        std::vector<Option> wheels = {{"Stock", "Stock", -1}};
        for (const Option& o : Levels("Wheel", "Rims ", 1, kWheelModels)) wheels.push_back(o);
        return wheels;
    }
    // Relies on the order of the enum: a target declared from Spoiler onwards counts as a body
    // part. An upgrade target added there would be offered styles instead of stages. Wheel has
    // already returned above, wherever it stands.
    if (target >= CarPropTarget::Spoiler) return Levels("Variant", "Style ", 1, kPartVariants);
    std::vector<Option> levels = Levels("Level", "Stage ", 0, 4);
    // Only the caption "Stage 0" is replaced; the button is still named Level0 and still selects
    // level 0.
    levels.front().caption = "Stock";
    return levels;
}

/// The option buttons of `holder` in a grid of four columns.
void AddOptions(PartUpdateButtonHolder& holder, ui::Widget& content, CarPropTarget target) {
    const std::vector<Option> options = OptionsOf(target);
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Column is i % 4 and row is i / 4 in whole numbers: option 5 lands in column 1, row 1, at
        // (108, 64). The eleven wheel options fill three rows, the last at (204, 128).
        const vec2 at{12.0f + 96.0f * static_cast<float>(i % 4), 64.0f * static_cast<float>(i / 4)};
        ui::Button& b = ui::CreateButton(content, options[i].name, options[i].caption);
        b.SetRect(at, {88.0f, 56.0f});
        b.SetColor(ui::style::kPanelLight);
        b.Caption()->SetFontSize(ui::style::kSmallFontSize);
        ui::Image& mark = ui::Create<ui::Image>(b, "Selected");
        // Anchored along the button's bottom edge, the mark becomes a bar 4 units high (from -6 to
        // -2), inset by 10 on both sides.
        mark.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        mark.SetOffsets({10.0f, -6.0f}, {-10.0f, -2.0f});
        mark.SetColor(ui::style::kAccent);
        // Keeps the bar from taking the clicks meant for the button beneath it.
        mark.SetRaycastTarget(false);
        auto& option = *b.GetGameObject().AddComponent<CarPropUpgradeButton>();
        // Target and level together identify the option; the window's OnSelectUpgrade takes the
        // same pair.
        option.target = target;
        option.level = options[i].level;
        option.seletionIdicator = &mark.GetGameObject();
        holder.upgradeButtons.push_back(&option);
    }
}

// The box has a fixed size, so the texts passed in bring their own line breaks.
ui::Label& Note(ui::Widget& content, const char* text) {
    ui::Label& l = PlaceLabel(content, "Note", text, {12.0f, 0.0f}, ui::style::kSmallFontSize);
    l.SetSize({380.0f, 120.0f});
    return l;
}

/// A stretched area under a category's sub-category tabs.
ui::Widget& BelowTabs(ui::Widget& content, const char* name) {
    ui::Widget& area = CreateArea(content, name);
    area.SetOffsets({0.0f, kContentTop}, {0.0f, 0.0f});
    return area;
}

// The row is 380 wide, which six tabs fill exactly: 6 * 60 + 5 gaps of 4 = 380. A seventh tab in a
// category would not fit without narrower buttons.
ui::Widget& TabRow(ui::Widget& content) {
    ui::Widget& row = ui::Create<ui::Widget>(content, "Tabs");
    row.SetRect({12.0f, 8.0f}, {380.0f, kRowHeight});
    auto& layout = *row.GetGameObject().AddComponent<ui::HorizontalLayout>();
    layout.SetSpacing(4.0f);
    layout.SetControlCrossSize(true);
    return row;
}

// Adds the button to the nested manager's list; `id` has to be the one under which the matching
// tab window is registered, since nothing else links the two.
void SubTabButton(Parts& p, ui::Widget& row, const char* name, const char* caption, WindowID id) {
    ui::Button& b = ui::CreateButton(row, name, caption);
    b.SetSize({60.0f, kRowHeight});
    b.SetColor(ui::style::kPanelLight);
    b.Caption()->SetFontSize(ui::style::kSmallFontSize * 0.8f);
    auto& tab = *b.GetGameObject().AddComponent<SubCategoryButton>();
    tab.targetWindow = id;
    p.subCategories.categoryButtons.push_back(&tab);
}

// Builds the tab row and the option pages of one category. The order of `tabs` is the order of the
// buttons in the row.
void OptionTabs(Parts& p, ui::Widget& content, const std::vector<OptionTab>& tabs) {
    ui::Widget& row = TabRow(content);
    ui::Widget& area = BelowTabs(content, "Area");
    for (const OptionTab& t : tabs) {
        SubTabButton(p, row, t.name, t.caption, t.id);
        ui::Widget* options = nullptr;
        PartUpdateButtonHolder& holder = t.make(area, t.name, options);
        // `options` was null until make() above set it to the new tab's content, so these two
        // steps cannot be swapped.
        AddOptions(holder, *options, t.target);
        p.subCategories.Register(t.id, holder);
        // The window reaches option buttons through this list, so a holder left out of it would be
        // unknown to the window.
        p.window.partUpdateButtonsHolders.push_back(&holder);
    }
}

// Registers the hue and saturation picture once; later calls find the key and return before
// computing any pixels.
void EnsureSpectrum() {
    auto& sprites = ui::SpriteRegistry::Instance();
    if (sprites.Has(kSpectrum)) return;
    constexpr int kW = 64, kH = 32;
    std::vector<unsigned char> rgba;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // Hue runs over the columns as 0 to 6 and saturation over the rows as 0 to 1. Dividing
            // by kW - 1 and kH - 1 makes the last column and row reach the full value, so the last
            // column has the same hue as the first.
            const float h = static_cast<float>(x) / (kW - 1) * 6.0f, s = static_cast<float>(y) / (kH - 1);
            // The offsets 5, 3, 1 yield red, green, blue in turn. For h = 0 and s = 1, k is 5, 3
            // and 1, the clamped minimum is 0, 1 and 1, and c is 1, 0 and 0: pure red. With s = 0
            // each channel is 1, which is white.
            for (float offset : {5.0f, 3.0f, 1.0f}) {  // hsv -> rgb at full value
                const float k = std::fmod(offset + h, 6.0f);
                const float c = 1.0f - s * std::max(0.0f, std::min({k, 4.0f - k, 1.0f}));
                rgba.push_back(static_cast<unsigned char>(c * 255.0f));
            }
            rgba.push_back(255);
        }
    }
    sprites.Add(kSpectrum, {kW, kH}, std::move(rgba));
}

// Caption and slider share one line: the caption ends at 132, the slider runs from 136 to 380. The
// range 0 to 1 is the scale of the hsv values used for the finishes.
ui::Slider& PaintSlider(ui::Widget& content, const char* name, const char* caption, float y) {
    PlaceLabel(content, std::string(name) + "Caption", caption, {12.0f, y}, ui::style::kSmallFontSize)
        .SetSize({120.0f, 40.0f});
    ui::Slider& s = ui::Create<ui::Slider>(content, name);
    s.SetRect({136.0f, y}, {244.0f, 40.0f});
    s.SetRange(0.0f, 1.0f);
    return s;
}

// Hands the spectrum, its dot and the three sliders to the colour module. This tab has no option
// buttons and so is not listed among the window's holders.
void PaintTab(Parts& p, ui::Widget& area) {
    // Has to come before SetSprite below, so that the key is already registered when the image
    // refers to it.
    EnsureSpectrum();
    ui::Widget* content = nullptr;
    p.subCategories.Register(WindowID::SubCatColor, Tab<SubCatColorWindow>(area, "Paint", content));
    ColorChangeModule& m = p.window.colorChangeModule;
    m.spectrumImage = &ui::Create<ui::Image>(*content, "Spectrum");
    m.spectrumImage->SetRect({12.0f, 0.0f}, {368.0f, 110.0f});
    m.spectrumImage->SetSprite(kSpectrum);
    // A child of the spectrum image, so its position counts from that image's corner; a radius of
    // half its size makes it round.
    ui::Image& dot = ui::Create<ui::Image>(*m.spectrumImage, "Dot");
    dot.SetRect({0.0f, 0.0f}, {16.0f, 16.0f});
    dot.SetColor(ui::style::kPanel);
    dot.SetCornerRadius(8.0f);
    dot.SetRaycastTarget(false);
    m.posDot = &dot;
    m.hSlider = &PaintSlider(*content, "Hue", "Hue", 120.0f);
    m.sSlider = &PaintSlider(*content, "Saturation", "Saturation", 168.0f);
    m.vSlider = &PaintSlider(*content, "Value", "Brightness", 216.0f);
}

// Ready-made finishes: a click moves the paint sliders there (a paint purchase like any other).
void PaintTypeTab(Parts& p, ui::Widget& area) {
    ui::Widget* content = nullptr;
    p.subCategories.Register(WindowID::SubCatPaintType, Tab<SubCatPaintTypeWindow>(area, "PaintType", content));
    // Hue, saturation and value, each from 0 to 1. The loop below runs to a fixed 8, so adding or
    // removing a finish means changing that bound too.
    const std::pair<const char*, glm::vec3> finishes[] = {
        {"Factory", {0.0f, 0.0f, 0.0f}}, {"Ocean", {0.55f, 0.6f, 0.1f}},  {"Forest", {0.3f, 0.5f, 0.0f}},
        {"Sunset", {0.08f, 0.8f, 0.3f}}, {"Violet", {0.75f, 0.5f, 0.1f}}, {"Gold", {0.14f, 1.0f, 0.5f}},
        {"Pearl", {0.0f, 0.0f, 1.0f}},   {"Candy", {0.95f, 1.0f, 0.4f}}};
    for (int i = 0; i < 8; ++i) {
        ui::Button& b = ui::CreateButton(*content, "Swatch" + std::to_string(i), finishes[i].first);
        b.SetRect({12.0f + 96.0f * static_cast<float>(i % 4), 64.0f * static_cast<float>(i / 4)}, {88.0f, 56.0f});
        b.SetColor(ui::style::kPanelLight);
        b.Caption()->SetFontSize(ui::style::kSmallFontSize);
        const glm::vec3 hsv = finishes[i].second;
        ColorChangeModule* module = &p.window.colorChangeModule;
        // The handler copies `hsv`, as the table is gone once this function returns, but only
        // points to the module, which lives inside the window. Release() keeps the handler
        // connected after the temporary subscription token is destroyed.
        b.OnClick.Subscribe([module, hsv] { module->SetColor(hsv); }).Release();
    }
}

// A tab with text only. The manager is a parameter because notes serve as sub-categories (Rims) as
// well as main categories (Tinting, Horn).
template <class W>
void NoteTab(CategoriesWindowManager& manager, WindowID id, ui::Widget& area, const char* name, const char* text) {
    ui::Widget* content = nullptr;
    manager.Register(id, Tab<W>(area, name, content));
    Note(*content, text);
}

void ColorCategory(Parts& p, ui::Widget& options) {
    ui::Widget* content = nullptr;
    p.categories.Register(WindowID::CatColor, Tab<CatColorWindow>(options, "Color", content));
    ui::Widget& row = TabRow(*content);
    SubTabButton(p, row, "Paint", "Paint", WindowID::SubCatColor);
    SubTabButton(p, row, "PaintType", "Finish", WindowID::SubCatPaintType);
    SubTabButton(p, row, "WheelColor", "Rims", WindowID::SubCatWheelColor);
    ui::Widget& area = BelowTabs(*content, "Area");
    PaintTab(p, area);
    PaintTypeTab(p, area);
    NoteTab<SubCatWheelColorWindow>(p.subCategories, WindowID::SubCatWheelColor, area, "WheelColor",
                                    "Rims keep the finish of their set:\nchoose a set under Wheels.");
    // Color is built without OptionCategory, so its default sub-category has to be entered here by
    // hand.
    p.categories.defaultSubCategories.Add(WindowID::CatColor, WindowID::SubCatColor);
}

// A main category whose pages all hold option buttons. `tabs` must not be empty, because its first
// entry becomes the default sub-category.
template <class W>
void OptionCategory(Parts& p, ui::Widget& options, const char* name, WindowID id, const std::vector<OptionTab>& tabs) {
    ui::Widget* content = nullptr;
    W& category = Tab<W>(options, name, content);
    p.categories.Register(id, category);
    OptionTabs(p, *content, tabs);
    p.categories.defaultSubCategories.Add(id, tabs.front().id);
}

// Wheels has no sub-categories: the category window is itself the holder of the option buttons, so
// it goes into both the main manager and the window's holder list, and no default sub-category is
// entered.
void WheelsCategory(Parts& p, ui::Widget& options) {
    ui::Widget* content = nullptr;
    CatWheelslWindow& wheels = Tab<CatWheelslWindow>(options, "Wheels", content);
    p.categories.Register(WindowID::CatWheels, wheels);
    AddOptions(wheels, BelowTabs(*content, "Sets"), CarPropTarget::Wheel);
    p.window.partUpdateButtonsHolders.push_back(&wheels);
}

// Each row pairs a tab with the property it changes, and the names do not always agree: Brakes
// sets Handling, Transmission sets Acceleration and Turbo sets Speed. The first row of each table
// is the page its category defaults to.
void Categories(Parts& p, ui::Widget& options) {
    ColorCategory(p, options);
    OptionCategory<CatInternalWindow>(
        p, options, "Internal", WindowID::CatInternal,
        {{"Engine", "Engine", WindowID::SubCatEngine, &MakeHolder<SubCatEngineWindow>, CarPropTarget::Power},
         {"Brakes", "Brakes", WindowID::SubCatBrake, &MakeHolder<SubCatBrakeWindow>, CarPropTarget::Handling},
         {"Transmission", "Gears", WindowID::SubCatTransmission, &MakeHolder<SubCatTransmissionWindow>,
          CarPropTarget::Acceleration},
         {"Suspension", "Springs", WindowID::SubCatSuspention, &MakeHolder<SubCatSuspentionWindow>,
          CarPropTarget::Suspension},
         {"Turbo", "Turbo", WindowID::SubCatTurbo, &MakeHolder<SubCatTurboWindow>, CarPropTarget::Speed}});
    OptionCategory<CatExteriorlWindow>(
        p, options, "Exterior", WindowID::CatExterior,
        {{"Spoiler", "Spoiler", WindowID::SubCatSpoiler, &MakeHolder<SubCatSpoilerWindow>, CarPropTarget::Spoiler},
         {"Exhaust", "Exhaust", WindowID::SubCatExhaust, &MakeHolder<SubCatExhaustWindow>, CarPropTarget::Exhaust},
         {"Hood", "Hood", WindowID::SubCatHood, &MakeHolder<SubCatHoodWindow>, CarPropTarget::Hood},
         {"FrontBumper", "Front", WindowID::SubCatFrBumper, &MakeHolder<SubCatFrBumperWindow>, CarPropTarget::FrBumper},
         {"RearBumper", "Rear", WindowID::SubCatBkBumper, &MakeHolder<SubCatBkBumperWindow>, CarPropTarget::BkBumper},
         {"Skirt", "Skirt", WindowID::SubCatSkirt, &MakeHolder<SubCatSkirtWindow>, CarPropTarget::Skirt}});
    WheelsCategory(p, options);
    OptionCategory<CatCatLightlWindow>(
        p, options, "Lights", WindowID::CatLight,
        {{"FrontLights", "Front", WindowID::SubCatFrLights, &MakeHolder<SubCatFrLightsWindow>, CarPropTarget::FrLights},
         {"RearLights", "Rear", WindowID::SubCatBkLights, &MakeHolder<SubCatBkLightsWindow>, CarPropTarget::BkLights}});
    NoteTab<CatTintingWindow>(p.categories, WindowID::CatTinting, options, "Tinting",
                              "Every car leaves the works with its windows\ntinted to the legal limit.");
    NoteTab<CatHornWindow>(p.categories, WindowID::CatHorn, options, "Horn",
                           "Every car keeps the horn it was built with.");
}

// Seven buttons of 54 with six gaps of 8 take 426 of the column's 430 units, so another category
// needs a taller column or lower buttons.
void CategoryTabs(Parts& p, ui::Widget& panel) {
    // The settings window registers the same two keys with the same colours; keep both places in
    // step.
    EnsureFlatSprite(kTabNormal, ui::style::kPanelLight);
    EnsureFlatSprite(kTabSelected, ui::style::kAccentDark);
    ui::Widget& column = ui::Create<ui::Widget>(panel, "Tabs");
    column.SetRect({20.0f, 100.0f}, {200.0f, 430.0f});
    auto& layout = *column.GetGameObject().AddComponent<ui::VerticalLayout>();
    layout.SetSpacing(8.0f);
    layout.SetControlCrossSize(true);
    const std::pair<const char*, WindowID> tabs[] = {
        {"Color", WindowID::CatColor},   {"Internal", WindowID::CatInternal}, {"Exterior", WindowID::CatExterior},
        {"Wheels", WindowID::CatWheels}, {"Lights", WindowID::CatLight},      {"Tinting", WindowID::CatTinting},
        {"Horn", WindowID::CatHorn}};
    for (const auto& [name, id] : tabs) {
        ui::Button& b = ui::CreateButton(column, name, name);
        b.SetSize({200.0f, 54.0f});
        b.SetSprite(kTabNormal);
        b.SetColor(ui::style::kText);
        auto& tab = *b.GetGameObject().AddComponent<MainCategoryButton>();
        tab.targetWindow = id;
        tab.selectedSprite = kTabSelected;
        p.categories.categoryButtons.push_back(&tab);
    }
}

}  // namespace

PartsUpgradeWindow& BuildPartsUpgradeWindow(ui::Widget& parent, const ContentCatalogues& c) {
    ui::Widget& root = CreateArea(parent, "PartsUpgrade");
    auto& window = *root.GetGameObject().AddComponent<PartsUpgradeWindow>();
    auto& categories =
        *ui::Create<ui::Widget>(root, "Categories").GetGameObject().AddComponent<CategoriesWindowManager>();
    auto& nested =
        *ui::Create<ui::Widget>(root, "SubCategories").GetGameObject().AddComponent<CategoriesWindowManager>();
    // Links the two managers, so that the main one can reach the sub-categories of the category it
    // opens.
    categories.subCategoriesWindowManager = &nested;
    window.categoriesWindowManager = &categories;
    window.subCategoriesWindowManager = &nested;
    window.templatesConfigs = &c.carConfigSo;
    window.carCostsSO = &c.carCostsSo;
    // The stand module keeps its own pointer to the templates, separate from the window's, so both
    // have to be set.
    window.displayCarModule.templatesConfigs = &c.carConfigSo;

    ui::Widget& panel = CreateArea(root, "Panel");
    window.mainPanel = &panel.GetGameObject();
    ui::Button& back = ui::CreateButton(panel, "Back", "Back");
    back.SetRect({20.0f, 20.0f}, {160.0f, 60.0f});
    window.backButton = &back;
    PlaceLabel(panel, "Title", "Upgrade", {200.0f, 24.0f}, ui::style::kTitleFontSize).SetSize({400.0f, 56.0f});
    Parts parts{window, categories, nested};
    CategoryTabs(parts, panel);
    ui::Panel& options = ui::CreatePanel(panel, "Options");
    // Anchored to the top right corner, hence the negative x: the panel ends 20 units before the
    // right edge.
    options.SetRect({-20.0f, 90.0f}, {404.0f, 360.0f}, {1.0f, 0.0f});
    Categories(parts, options);
    window.equipButton = &ui::CreateButton(panel, "Buy", "Buy");
    window.equipButton->SetRect({0.0f, -40.0f}, {300.0f, ui::style::kTouchTarget}, {0.5f, 1.0f});
    window.equipButtonButtonText = window.equipButton->Caption();
    panel.SetActive(false);
    // Built under the root, beside the panel and not inside it, so the panel's active state does
    // not govern the dialog.
    BuildBinaryDialog(root, window.upgradeConfirmModal, "UpgradeDialog", "Buy", "Cancel");
    return window;
}

}  // namespace baton
