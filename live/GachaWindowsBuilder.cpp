/*
 * Builds the widget trees of the three gacha windows and connects them to the window classes
 * through their public pointers and blueprints. A shared helper makes the root, hidden panel, back
 * button and title; one builder per window then adds its controls and catalogue pointers. Prize
 * icons, cards and list entries are not made here: the stored blueprints make them later, in a
 * window's Init or when the won cars are listed. Pointers and blueprints refer into the
 * ContentCatalogues passed in, which must therefore outlive the windows.
 */
#include "live/GachaWindowsBuilder.h"

#include <string>

#include "data/ContentCatalogues.h"
#include "live/BoxPrizeIcon.h"
#include "live/GachaMainWindow.h"
#include "live/GachaPrizesWindow.h"
#include "live/GachaSpinWindow.h"
#include "live/GatchaPrizeUI.h"
#include "menus/CarSelectButton.h"
#include "menus/ModalDialogBuilders.h"
#include "menus/WidgetBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollSnapList.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/VerticalLayout.h"

namespace baton {
namespace {

namespace ui = engine::ui;
using glm::vec2;

// Also the distance the strip slides between the boxes, so box size, strip width and goldPos all
// follow from it.
constexpr float kBoxWidth = 360.0f;
// Used both for the cards and for the wheel's panel size, which have to agree for the wheel to
// stop on a card.
constexpr vec2 kCardSize{200.0f, 240.0f};

// Position and size are given relative to an anchor; callers use an anchor y of 1 with a negative
// offset to place a button above the bottom edge.
ui::Button& Btn(ui::Widget& parent, const char* name, const char* caption, vec2 pos, vec2 size, vec2 anchor) {
    ui::Button& b = ui::CreateButton(parent, name, caption);
    b.SetRect(pos, size, anchor);
    return b;
}

// Makes an empty label anchored at the top centre; the window that owns it fills in the text
// later.
ui::Label& Text(ui::Widget& parent, const char* name, vec2 pos, vec2 size, float font = ui::style::kFontSize) {
    ui::Label& l = ui::CreateLabel(parent, name, "", font);
    l.SetRect(pos, size, {0.5f, 0.0f});
    return l;
}

/// A window on a stretched holder with a full-screen panel "Panel", a back button and a title.
template <class W>
W& GachaWindow(ui::Widget& parent, const char* name, const char* title, ui::Panel*& panel) {
    // The window component sits on this root and not on the panel, so hiding the panel leaves the
    // component's own object active. The panel is handed back through the reference parameter for
    // the caller to fill.
    ui::Widget& root = CreateArea(parent, name);
    W& w = *root.GetGameObject().AddComponent<W>();
    panel = &ui::CreatePanel(root, "Panel");
    panel->Stretch();
    panel->SetCornerRadius(0.0f);
    w.mainPanel = &panel->GetGameObject();
    w.backButton = &Btn(*panel, "Back", "Back", {20.0f, 20.0f}, {160.0f, 60.0f}, {0.0f, 0.0f});
    PlaceLabel(*panel, "Title", title, {200.0f, 24.0f}, ui::style::kTitleFontSize).SetSize({400.0f, 56.0f});
    // The window starts hidden, with mainPanel pointing at this panel.
    panel->SetActive(false);
    return w;
}

void Box(ui::Widget& strip, const char* name, const char* caption, float x, ui::Color color) {
    ui::Panel& box = ui::CreatePanel(strip, name);
    // Leaves 20 px free on both sides of a 360 px slot: the silver box covers 20 to 340 of the
    // strip and the gold box 380 to 700.
    box.SetRect({x + 20.0f, 0.0f}, {kBoxWidth - 40.0f, 220.0f});
    box.SetColor(color);
    ui::Label& label = ui::CreateLabel(box, "Text", caption, ui::style::kTitleFontSize);
    label.SetColor(ui::style::kPanel);
}

BoxPrizeIcon& PrizeIcon(ui::Widget& parent, const ContentCatalogues& c) {
    // Each rareness needs a row here to get a frame sprite; one without a row is missing from the
    // icon's map.
    const std::pair<CarConfig::Rareness, ui::Color> frames[] = {{CarConfig::Rareness::Blue, {0.25f, 0.5f, 1.0f, 1.0f}},
                                                                {CarConfig::Rareness::Red, {0.9f, 0.2f, 0.2f, 1.0f}},
                                                                {CarConfig::Rareness::Purple, {0.6f, 0.3f, 0.9f, 1.0f}},
                                                                {CarConfig::Rareness::Gold, {1.0f, 0.8f, 0.2f, 1.0f}}};
    ui::Widget& holder = ui::Create<ui::Widget>(parent, "Prize");
    holder.SetSize({84.0f, 84.0f});
    auto& icon = *holder.GetGameObject().AddComponent<BoxPrizeIcon>();
    icon.rarenessImage = &ui::Create<ui::Image>(holder, "Frame");
    icon.rarenessImage->Stretch();
    icon.rarenessImage->SetCornerRadius(10.0f);
    icon.iconImage = &ui::Create<ui::Image>(holder, "Icon");
    icon.iconImage->Stretch(6.0f);
    icon.iconsSo = &c.carIconsSo;
    for (const auto& [rareness, color] : frames) {
        // The name uses the enum's number, so renumbering the rareness values changes which name
        // belongs to which colour.
        const std::string sprite = "gacha/frame_" + std::to_string(static_cast<int>(rareness));
        EnsureFlatSprite(sprite, color);
        icon.rarenessToSprite.Add(rareness, sprite);
    }
    return icon;
}

GachaMainWindow& BuildMain(ui::Widget& parent, const ContentCatalogues& c) {
    ui::Panel* panel = nullptr;
    auto& w = GachaWindow<GachaMainWindow>(parent, "GachaMain", "Gacha", panel);
    w.carConfigSo = &c.carConfigSo;
    w.gatchaPrizesSo = &c.gatchaPrizesSo;
    w.boxesNames = {"Silver box", "Gold box"};
    w.boxNameTxt = &Text(*panel, "BoxName", {0.0f, 96.0f}, {600.0f, 56.0f}, ui::style::kTitleFontSize);
    ui::Widget& boxes = ui::Create<ui::Widget>(*panel, "Boxes");
    boxes.SetRect({0.0f, 160.0f}, {kBoxWidth, 220.0f}, {0.5f, 0.0f});
    ui::Widget& strip = ui::Create<ui::Widget>(boxes, "Strip");
    // Two box widths inside a holder of one, placed without an anchor argument just as the sliding
    // code in GachaMainWindow places it, so silverPos and goldPos count from the same origin.
    strip.SetRect({0.0f, 0.0f}, {2.0f * kBoxWidth, 220.0f});
    Box(strip, "Silver", "Silver", 0.0f, {0.78f, 0.8f, 0.84f, 1.0f});
    Box(strip, "Gold", "Gold", kBoxWidth, {1.0f, 0.78f, 0.25f, 1.0f});
    w.boxContent = &strip;
    w.silverPos = {0.0f, 0.0f};
    // Shifting the strip left by 360 moves the gold box from 380 to 20, exactly where the silver
    // box stood.
    w.goldPos = {-kBoxWidth, 0.0f};
    w.spinPrizeTxt = &Text(*panel, "SpinPrice", {0.0f, 390.0f}, {400.0f, 44.0f});
    w.nextBoxButton = &Btn(*panel, "NextBox", "Next box", {300.0f, 230.0f}, {200.0f, 72.0f}, {0.5f, 0.0f});
    ui::Widget& icons = ui::Create<ui::Widget>(*panel, "Icons");
    // The width fits twelve icons: 12 x 84 plus 11 gaps of 8 makes 1096 of the 1100 px.
    icons.SetRect({0.0f, 450.0f}, {1100.0f, 84.0f}, {0.5f, 0.0f});
    auto& row = *icons.GetGameObject().AddComponent<ui::HorizontalLayout>();
    row.SetSpacing(8.0f);
    row.SetControlCrossSize(false);
    w.boxIconsContent = &icons;
    // Captures the catalogues by reference and is called from Init, after this function has
    // returned, so they have to exist beyond the build.
    w.boxPrizeIconBlueprint = [&c](ui::Widget& parent) -> BoxPrizeIcon& { return PrizeIcon(parent, c); };
    w.spinOpenButton = &Btn(*panel, "Spin", "Open a box", {0.0f, -40.0f}, {300.0f, 72.0f}, {0.5f, 1.0f});
    w.prizesOpenButton = &Btn(*panel, "Prizes", "Won cars", {-24.0f, -40.0f}, {220.0f, 72.0f}, {1.0f, 1.0f});
    return w;
}

GatchaPrizeUI& Card(ui::Widget& content, const ContentCatalogues& c) {
    // The number is the count of children before this card is added, so in an empty container the
    // names start at Card0.
    ui::Panel& card = ui::CreatePanel(content, "Card" + std::to_string(content.ChildWidgets().size()));
    card.SetSize(kCardSize);
    card.SetColor(ui::style::kPanelLight);
    auto& prize = *card.GetGameObject().AddComponent<GatchaPrizeUI>();
    prize.iconsSo = &c.carIconsSo;
    prize.prizeIcon = &ui::Create<ui::Image>(card, "Icon");
    prize.prizeIcon->SetRect({0.0f, 20.0f}, {160.0f, 140.0f}, {0.5f, 0.0f});
    prize.prizeIcon->SetRaycastTarget(false);
    prize.infoText = &Text(card, "Info", {0.0f, 176.0f}, {180.0f, 44.0f}, ui::style::kTitleFontSize);
    return prize;
}

/// A prize dialog with its one answer in the middle: a shown prize must be answered.
void PrizeDialog(ui::Widget& root, ModalWindowBinary& dialog, const char* name) {
    BuildBinaryDialog(root, dialog, name, "Claim");
    // The cancel buttons are hidden before the list is cleared, because clearing it drops the
    // pointers needed to reach them.
    for (ui::Button* cancel : dialog.cancelButtons) cancel->SetActive(false);
    dialog.cancelButtons.clear();
    dialog.confirmButton->SetRect({0.0f, -30.0f}, {240.0f, ui::style::kTouchTarget}, {0.5f, 1.0f});
}

GachaSpinWindow& BuildSpin(ui::Widget& parent, const ContentCatalogues& c) {
    ui::Panel* panel = nullptr;
    auto& w = GachaWindow<GachaSpinWindow>(parent, "GachaSpin", "Spin", panel);
    w.prizeesSo = &c.gatchaPrizesSo;
    w.carIconsSo = &c.carIconsSo;
    w.nameConfigSo = &c.nameConfigSo;
    auto& wheel = ui::Create<ui::ScrollSnapList>(*panel, "Wheel");
    wheel.SetRect({0.0f, 110.0f}, {1160.0f, 260.0f}, {0.5f, 0.0f});
    wheel.SetPanelSize(kCardSize);
    // Looping matches CalcDist, which counts panels around the end of the list back to the start.
    wheel.SetLooping(true);
    wheel.SetSnapSpeed(0.0f);  // the spin sets the speed every frame and snaps itself
    w.scrollSnap = &wheel;
    w.content = &ui::Create<ui::Widget>(wheel, "Content");
    w.prizeUIBlueprint = [&c](ui::Widget& content) -> GatchaPrizeUI& { return Card(content, c); };
    ui::Image& pointer = ui::Create<ui::Image>(*panel, "Pointer");
    pointer.SetRect({0.0f, 100.0f}, {8.0f, 280.0f}, {0.5f, 0.0f});
    pointer.SetColor(ui::style::kAccent);
    // The marker lies across the wheel, so it is kept from catching pointer input meant for what
    // is behind it.
    pointer.SetRaycastTarget(false);
    // Starting at 1 lets the slow-down follow the full-speed stage without a jump. Ending at 0.12
    // makes the final creep 0.06 of full speed, just above the spin window's minimum of 0.05.
    w.spinAnimCurve.keys = {{0.0f, 1.0f}, {0.6f, 0.35f}, {1.0f, 0.12f}};
    w.costTxt = &Text(*panel, "Cost", {0.0f, 390.0f}, {500.0f, 44.0f});
    w.instantToggle = &ui::CreateToggle(*panel, "Instant", "Skip the wheel");
    w.instantToggle->SetRect({-24.0f, 390.0f}, {320.0f, 48.0f}, {1.0f, 0.0f});
    // Four buttons match the four default entries of spinsCounts, and the order of adding them
    // decides which run each one buys. Their x offsets are -390, -130, 130 and 390, so buttons 240
    // wide have gaps of 20 and the row is centred. The captions stay empty until
    // UpdateSpinButtonsInteraction writes them.
    for (int k = 0; k < 4; ++k) {
        const float x = -390.0f + 260.0f * static_cast<float>(k);
        w.startSpinButtons.push_back(
            &Btn(*panel, ("Spin" + std::to_string(k)).c_str(), "", {x, -130.0f}, {240.0f, 72.0f}, {0.5f, 1.0f}));
    }
    w.prizesButton = &Btn(*panel, "Prizes", "Won cars", {-24.0f, -40.0f}, {220.0f, 72.0f}, {1.0f, 1.0f});
    // The dialogs go on the window's root instead of inside its panel; the helper returns only the
    // component, so the root is looked up from its object.
    ui::Widget& root = *w.GetGameObject().GetComponent<ui::Widget>();
    PrizeDialog(root, w.carPrizeModal, "CarPrize");
    PrizeDialog(root, w.moneyPrizeModal, "MoneyPrize");
    return w;
}

// Makes one row of the won cars list. GachaPrizesWindow then names it after the car and calls its
// init with the id and the callback.
CarSelectButton& PrizeEntry(ui::Widget& content, const ContentCatalogues& c) {
    CarSelectButton& b = ui::Create<CarSelectButton>(content, "Entry");
    b.SetSize({520.0f, 90.0f});
    b.iconType = CarSelectButton::IconType::Gatcha;
    b.carIconsSo = &c.carIconsSo;
    b.nameConfigSo = &c.nameConfigSo;
    ui::CreatePanel(b, "Background").Stretch();
    b.selectionFrame = &ui::Create<ui::Image>(b, "Frame").GetGameObject();
    b.icon = &ui::Create<ui::Image>(b, "Icon");
    b.icon->SetRect({14.0f, 8.0f}, {110.0f, 74.0f});
    b.nameText = &PlaceLabel(b, "Name", "", {140.0f, 24.0f}, ui::style::kFontSize);
    b.nameText->SetSize({360.0f, 42.0f});
    b.selectbutton = &ui::CreateButton(b, "Select", "");
    b.selectbutton->Stretch();
    // Fully transparent and stretched over the row, so the whole entry reacts to a click while the
    // picture and name stay visible.
    b.selectbutton->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    return b;
}

GachaPrizesWindow& BuildPrizes(ui::Widget& parent, const ContentCatalogues& c) {
    ui::Panel* panel = nullptr;
    auto& w = GachaWindow<GachaPrizesWindow>(parent, "GachaPrizes", "Won cars", panel);
    w.nameConfigSo = &c.nameConfigSo;
    w.carCostsSo = &c.carCostsSo;
    ui::ScrollView& list = ui::Create<ui::ScrollView>(*panel, "List");
    list.SetRect({0.0f, 100.0f}, {540.0f, 560.0f}, {0.5f, 0.0f});
    ui::Widget& content = ui::Create<ui::Widget>(list, "Content");
    content.SetRect({0.0f, 0.0f}, {540.0f, 10.0f});
    auto& layout = *content.GetGameObject().AddComponent<ui::VerticalLayout>();
    layout.SetSpacing(10.0f);
    layout.SetFitContent(true);
    w.content = &content;
    // Called each time the list is rebuilt, not just once, so the captured catalogues are needed
    // for as long as the window is used.
    w.selectButtonBlueprint = [&c](ui::Widget& parent) -> CarSelectButton& { return PrizeEntry(parent, c); };
    ui::Widget& root = *w.GetGameObject().GetComponent<ui::Widget>();
    // The order has to match GachaPrizesWindow::Choice, where Take is 0 and Sell is 1, because the
    // answer arrives as the button's index. OnSelectPrize replaces these captions for the selected
    // car, adding the sale price if there is one.
    BuildIntDialog(root, w.carPrizeModal, "PrizeDialog", {"Take it", "Sell"}, "Later");
    return w;
}

}  // namespace

// Braced initialisers are evaluated from left to right, so the main window is built first, then
// spin, then prizes. None of them is initialised here; their buttons do nothing of their own until
// Init has subscribed them.
GachaWindows BuildGachaWindows(ui::Widget& parent, const ContentCatalogues& c) {
    return {&BuildMain(parent, c), &BuildSpin(parent, c), &BuildPrizes(parent, c)};
}

}  // namespace baton
