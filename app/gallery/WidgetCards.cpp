/*
 * Builds a scrolling grid of demonstration cards and keeps them alive with one GalleryDemo
 * component on the page. BuildWidgetCards creates that component first, and each card function
 * then adds its widgets to the grid. Cards that react to the user store their subscriptions in the
 * component, and cards that move by themselves leave it pointers to the widgets that its Update
 * drives. Listeners hold plain references to widgets, which works because those widgets sit under
 * the same page as the component. Positions inside a card are fixed numbers measured from the
 * card's corner.
 */
#include "app/gallery/WidgetCards.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollSnapList.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TouchDragArea.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/VerticalLayout.h"

#include <fmt/format.h>
#include <cmath>
#include <vector>

namespace baton {

namespace ui = engine::ui;

namespace {

// The hand-placed contents of the cards count on this size: the lowest button of the Buttons card
// ends at 236 + 56 = 292 of the 300.
constexpr glm::vec2 kCardSize{236.0f, 300.0f};
constexpr float kGap = 12.0f;
/// Width of a card's content, reference px.
constexpr float kInner = kCardSize.x - 2 * kGap;

/// Keeps the gallery's listeners and animates what moves by itself (fills, fading).
class GalleryDemo : public engine::Component {
public:
    std::vector<engine::Subscription> subscriptions;
    // The pointers from here to holdButton are filled in by ButtonsCard, ImagesCard and
    // GroupAndDragCard. Update uses them unchecked, so all three cards must be built before the
    // first frame.
    ui::Image* barFill = nullptr;
    ui::Image* radialFill = nullptr;
    ui::CanvasGroup* fading = nullptr;
    ui::Label* heldLabel = nullptr;
    ui::Button* holdButton = nullptr;

    void Update() override {
        const auto t = static_cast<float>(engine::Time::TimeSeconds());
        // The sine is shifted into 0..1, so the bar fills and empties smoothly, once in about 4.8
        // seconds.
        barFill->SetFillAmount(0.5f + 0.5f * std::sin(t * 1.3f));
        // Fills up over 4 seconds and then starts again from empty: at t = 5 the product is 1.25
        // and the fill 0.25.
        radialFill->SetFillAmount(std::fmod(t * 0.25f, 1.0f));
        // Swings between 0.1 and 1.0 about every 3.1 seconds, so the group never vanishes
        // completely.
        fading->SetAlpha(0.55f + 0.45f * std::cos(t * 2.0f));
        heldLabel->SetText(holdButton->IsHeld() ? "Held: yes" : "Held: no");
    }
};

// The box spans the card's inner width whatever the text is, which is what lets LabelsCard show
// the effect of a different alignment. Its height follows the font: size 20 gives 28.
ui::Label& Text(ui::Widget& parent, std::string name, std::string text, glm::vec2 pos,
                float size = ui::style::kSmallFontSize) {
    ui::Label& label = ui::CreateLabel(parent, std::move(name), std::move(text), size);
    label.SetRect(pos, {kInner, size * 1.4f});
    label.SetAlignment(ui::Align::Left);
    return label;
}

// The title takes the top strip, so callers place their own content from about y = 52 down.
ui::Panel& Card(ui::Widget& grid, std::string name, std::string title) {
    ui::Panel& card = ui::CreatePanel(grid, std::move(name));
    Text(card, "Title", std::move(title), {kGap, kGap}, ui::style::kFontSize).SetColor(ui::style::kAccent);
    return card;
}

ui::Button& SmallButton(ui::Widget& parent, std::string name, std::string caption, glm::vec2 pos) {
    ui::Button& button = ui::CreateButton(parent, std::move(name), std::move(caption));
    button.SetRect(pos, {kInner, 56.0f});
    return button;
}

void ButtonsCard(ui::Widget& grid, GalleryDemo& demo) {
    ui::Panel& card = Card(grid, "Buttons", "Buttons");
    ui::Button& press = SmallButton(card, "Press", "Press me", {kGap, 52});
    ui::Label& count = Text(card, "Count", "Clicked 0 times", {kGap, 110});
    // The click counter lives inside the listener, hence the mutable lambda. It is raised before
    // it is printed, so the first click shows 1.
    demo.subscriptions.push_back(
        press.OnClick.Subscribe([&count, n = 0]() mutable { count.SetText(fmt::format("Clicked {} times", ++n)); }));
    demo.holdButton = &SmallButton(card, "Hold", "Hold me", {kGap, 144});
    demo.heldLabel = &Text(card, "Held", "Held: no", {kGap, 202});
    SmallButton(card, "Disabled", "Disabled", {kGap, 236}).SetInteractable(false);
}

void ImagesCard(ui::Widget& grid, GalleryDemo& demo) {
    ui::Panel& card = Card(grid, "Images", "Images");
    ui::Image& flat = ui::Create<ui::Image>(card, "Flat");
    flat.SetRect({kGap, 56}, {100, 70});
    flat.SetColor({0.2f, 0.6f, 0.95f, 1.0f});
    flat.SetCornerRadius(12);
    ui::Image& sprite = ui::Create<ui::Image>(card, "Sprite");
    // Two images of 100 with a gap of 12 make 212, exactly the inner width.
    sprite.SetRect({kGap + 112, 56}, {100, 70});
    sprite.SetSprite("gacha/money");
    ui::Image& track = ui::Create<ui::Image>(card, "BarTrack");
    track.SetRect({kGap, 140}, {kInner, 24});
    track.SetColor(ui::style::kTrack);
    demo.barFill = &ui::Create<ui::Image>(card, "BarFill");
    // The same rectangle as the track, so the track shows where the bar is not filled.
    demo.barFill->SetRect({kGap, 140}, {kInner, 24});
    demo.barFill->SetColor(ui::style::kAccent);
    demo.barFill->SetFillMethod(ui::FillMethod::Horizontal);
    demo.radialFill = &ui::Create<ui::Image>(card, "Radial");
    // Anchored to the middle of the card's bottom edge and lifted 12 from it.
    demo.radialFill->SetRect({0, -12}, {100, 100}, {0.5f, 1.0f});
    demo.radialFill->SetColor({0.3f, 0.9f, 0.5f, 1.0f});
    demo.radialFill->SetFillMethod(ui::FillMethod::Radial);
}

void LabelsCard(ui::Widget& grid) {
    ui::Panel& card = Card(grid, "Labels", "Labels");
    const std::pair<const char*, ui::Align> rows[] = {
        {"Left", ui::Align::Left}, {"Centre", ui::Align::Center}, {"Right", ui::Align::Right}};
    float y = 56;
    for (const auto& [name, align] : rows) {
        ui::Label& label = Text(card, name, name, {kGap, y}, ui::style::kFontSize);
        label.SetAlignment(align);
        y += 44;
    }
    // The loop leaves y at 56 + 3 * 44 = 188, so these two labels follow the rows and move down if
    // a row is added.
    Text(card, "Muted", "Half transparent", {kGap, y}).SetColor({1, 1, 1, 0.5f});
    Text(card, "Big", "$ 1,234,567", {kGap, y + 36}, ui::style::kFontSize * 1.2f).SetColor(ui::style::kAccent);
}

void ControlsCard(ui::Widget& grid, GalleryDemo& demo) {
    ui::Panel& card = Card(grid, "Controls", "Controls");
    ui::Slider& slider = ui::Create<ui::Slider>(card, "Slider");
    slider.SetRect({kGap, 60}, {kInner, 40});
    slider.SetRange(0, 100);
    slider.SetWholeNumbers(true);
    // Set without notifying, so the label below has to spell out the same starting value by hand;
    // change both together.
    slider.SetValueWithoutNotify(40);
    ui::Label& value = Text(card, "Value", "Value 40", {kGap, 104});
    demo.subscriptions.push_back(
        slider.OnValueChanged.Subscribe([&value](float v) { value.SetText(fmt::format("Value {:.0f}", v)); }));
    ui::Toggle& toggle = ui::CreateToggle(card, "Toggle", "Sound");
    toggle.SetRect({kGap, 148}, {kInner, 44});
    toggle.SetIsOnWithoutNotify(true);
    ui::TextInput& input = ui::CreateTextInput(card, "Name", "Your name");
    input.SetRect({kGap, 206}, {kInner, 56});
    input.SetCharacterLimit(16);
    // Starts empty and is placed right under the field, which ends at 206 + 56 = 262. The greeting
    // appears with the first edit.
    ui::Label& echo = Text(card, "Echo", "", {kGap, 262});
    demo.subscriptions.push_back(
        input.OnValueChanged.Subscribe([&echo](const std::string& t) { echo.SetText("Hello " + t); }));
}

void GroupAndDragCard(ui::Widget& grid, GalleryDemo& demo) {
    ui::Panel& card = Card(grid, "GroupAndDrag", "Fade and drag");
    ui::Panel& faded = ui::CreatePanel(card, "Faded");
    faded.SetRect({kGap, 56}, {kInner, 70});
    faded.SetColor(ui::style::kPanelLight);
    Text(faded, "Text", "Canvas group", {kGap, 20});
    // The group sits on the panel, so its alpha covers the panel and the text inside it together.
    demo.fading = faded.GetGameObject().AddComponent<ui::CanvasGroup>();
    ui::TouchDragArea& zone = ui::Create<ui::TouchDragArea>(card, "Zone");
    zone.SetRect({kGap, 140}, {kInner, 130});
    zone.SetColor({1, 1, 1, 0.08f});
    zone.SetCornerRadius(12);
    ui::Label& readout = Text(zone, "Readout", "Drag here", {kGap, 50});
    // Each event brings a movement, not a position, so the listener adds them up: (30, 0) and then
    // (-10, 5) reads dx 20 dy 5. The total is not reset between drags, so a second drag goes on
    // from where the first ended.
    demo.subscriptions.push_back(zone.OnDrag.Subscribe([&readout, total = glm::vec2(0.0f)](glm::vec2 d) mutable {
        total += d;
        readout.SetText(fmt::format("dx {:.0f}  dy {:.0f}", total.x, total.y));
    }));
}

void LayoutsCard(ui::Widget& grid) {
    ui::Panel& card = Card(grid, "Layouts", "Layouts");
    ui::Panel& row = ui::CreatePanel(card, "Row");
    row.SetRect({kGap, 56}, {kInner, 50});
    row.SetColor(ui::style::kPanelLight);
    auto* h = row.GetGameObject().AddComponent<ui::HorizontalLayout>();
    h->SetSpacing(8);
    // The numbers fill the row exactly: four chips of 44, three gaps of 8 and 6 of padding at each
    // end make 212. In height, 38 + 12 = 50.
    h->SetPadding({6, 6, 6, 6});
    for (int i = 0; i < 4; ++i) {
        ui::Image& chip = ui::Create<ui::Image>(row, fmt::format("Chip{}", i));
        chip.SetSize({44, 38});
        chip.SetColor({0.3f + 0.15f * static_cast<float>(i), 0.5f, 0.9f, 1.0f});
        chip.SetCornerRadius(8);
    }
    ui::Panel& cells = ui::CreatePanel(card, "Grid");
    cells.SetRect({kGap, 118}, {kInner, 160});
    cells.SetColor(ui::style::kPanelLight);
    auto* g = cells.GetGameObject().AddComponent<ui::GridLayout>();
    // Twelve cells of 44 with gaps of 8 and padding of 6 fit as four columns (212 wide) and three
    // rows (160 high), which is exactly the panel. The cells set no size of their own, since the
    // layout gives it.
    g->SetCellSize({44, 44});
    g->SetSpacing(8);
    g->SetPadding({6, 6, 6, 6});
    for (int i = 0; i < 12; ++i) {
        ui::Image& cell = ui::Create<ui::Image>(cells, fmt::format("Cell{}", i));
        cell.SetColor({0.95f, 0.45f + 0.04f * static_cast<float>(i), 0.15f, 1.0f});
        cell.SetCornerRadius(6);
    }
}

void ListCard(ui::Widget& grid) {
    ui::Panel& card = Card(grid, "List", "Scroll view");
    ui::ScrollView& view = ui::Create<ui::ScrollView>(card, "View");
    view.SetRect({kGap, 56}, {kInner, 220});
    ui::Panel& content = ui::CreatePanel(view, "Content");
    content.SetColor({0, 0, 0, 0});
    auto* v = content.GetGameObject().AddComponent<ui::VerticalLayout>();
    v->SetSpacing(6);
    // The content grows with its rows: twelve of 52 and eleven gaps of 6 make 690, against a view
    // of 220, so there is something to scroll.
    v->SetFitContent(true);
    for (int i = 1; i <= 12; ++i) {
        ui::Button& rowButton = ui::CreateButton(content, fmt::format("Row{}", i), fmt::format("Row {}", i));
        rowButton.SetSize({kInner, 52});
        rowButton.SetColor(ui::style::kPanelLight);
    }
}

void SnapCard(ui::Widget& grid, GalleryDemo& demo) {
    ui::Panel& card = Card(grid, "Snap", "Snap list");
    ui::ScrollSnapList& list = ui::Create<ui::ScrollSnapList>(card, "Wheel");
    list.SetRect({kGap, 56}, {kInner, 120});
    list.SetPanelSize({90, 110});
    // A panel and its gap take 100, so about two of the six are visible at a time and one full
    // turn of the loop is 600.
    list.SetPanelSpacing(10);
    list.SetLooping(true);
    ui::Widget& content = ui::Create<ui::Widget>(list, "Content");
    for (int i = 0; i < 6; ++i) {
        ui::Panel& prize = ui::CreatePanel(content, fmt::format("Prize{}", i));
        prize.SetColor({0.2f + 0.12f * static_cast<float>(i), 0.3f, 0.7f, 1.0f});
        ui::CreateLabel(prize, "Text", fmt::format("{}", i + 1), ui::style::kTitleFontSize);
    }
    // The list counts from 0 and the captions from 1, hence the i + 1 in the listener. The
    // starting text stands until the nearest panel first changes.
    ui::Label& nearest = Text(card, "Nearest", "Nearest 1", {kGap, 184});
    demo.subscriptions.push_back(
        list.OnNearestPanelChanged.Subscribe([&nearest](int i) { nearest.SetText(fmt::format("Nearest {}", i + 1)); }));
    ui::Button& spin = SmallButton(card, "Spin", "Spin", {kGap, 218});
    // A push sideways only: the list carries on by itself after the click, and the label above
    // follows through its own listener.
    demo.subscriptions.push_back(spin.OnClick.Subscribe([&list] { list.SetVelocity({-3000.0f, 0.0f}); }));
}

}  // namespace

void BuildWidgetCards(ui::Widget& page) {
    // Added before any card, because the card functions write their pointers and subscriptions
    // into it.
    auto* demo = page.GetGameObject().AddComponent<GalleryDemo>();
    ui::ScrollView& view = ui::Create<ui::ScrollView>(page, "Scroll");
    view.Stretch();
    ui::Widget& cards = ui::Create<ui::Widget>(view, "Cards");
    auto* grid = cards.GetGameObject().AddComponent<ui::GridLayout>();
    grid->SetCellSize(kCardSize);
    grid->SetSpacing(kGap);
    grid->SetPadding({kGap, 0, kGap, kGap});
    grid->SetFitContent(true);

    ButtonsCard(cards, *demo);
    ImagesCard(cards, *demo);
    LabelsCard(cards);
    ControlsCard(cards, *demo);
    GroupAndDragCard(cards, *demo);
    LayoutsCard(cards);
    ListCard(cards);
    SnapCard(cards, *demo);
}

}  // namespace baton
