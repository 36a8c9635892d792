/*
 * Builds the sale popup's widgets and stores pointers to the parts that change later in a
 * SalePopupWindow component. Each helper makes one block of the panel, and the arrays they fill
 * are indexed by sale level, so entry i of the indicators, discount texts and offers belongs
 * together. The current level is not chosen here and no chore rows are made; the window does both
 * when it updates, using the stored pointers and the row factory.
 */
#include "live/sale/SalePopupBuilder.h"

#include <utility>

#include "data/CarIconsSO.h"
#include "data/NameConfigSO.h"
#include "live/iap/IAPCostSetter.h"
#include "live/sale/SaleChorePanel.h"
#include "live/sale/SalePopupWindow.h"
#include "menus/WidgetBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/services/ui/PurchaseButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/VerticalLayout.h"

namespace baton {
namespace {

namespace ui = engine::ui;
namespace style = ui::style;

constexpr ui::Color kLevelChip{0.78f, 0.80f, 0.86f, 1.0f};
// The left column covers 30 to 500 px. The chore list starts at 520 with the same width and ends
// at 990, which leaves 30 px on either side of the 1020 px panel.
constexpr float kLeftColumn = 30.0f;
constexpr float kColumnWidth = 470.0f;

ui::Label& Text(ui::Widget& parent, const char* name, std::string text, glm::vec2 pos, glm::vec2 size, float font) {
    ui::Label& label = ui::CreateLabel(parent, name, std::move(text), font);
    label.SetRect(pos, size);
    return label;
}

// Splits the 470 px row into a 380 px description, a 10 px gap and an 80 px mark. The text and the
// mark's visibility are set afterwards by SaleChorePanel::Init.
SaleChorePanel& CreateRow(ui::Widget& parent) {
    SaleChorePanel& row = ui::Create<SaleChorePanel>(parent, "Row");
    row.SetSize({kColumnWidth, 40.0f});
    row.descriptionTxt = &Text(row, "Description", "", {0.0f, 0.0f}, {380.0f, 40.0f}, style::kSmallFontSize);
    row.descriptionTxt->SetAlignment(ui::Align::Left);
    ui::Label& done = Text(row, "Done", "Done", {390.0f, 0.0f}, {80.0f, 40.0f}, style::kSmallFontSize);
    done.SetColor(style::kAccent);
    row.completedGo = &done.GetGameObject();
    return row;
}

void BuildLevels(ui::Widget& panel, SalePopupWindow& popup, const std::array<SaleOffer, 4>& offers) {
    ui::Widget& levels = ui::Create<ui::Widget>(panel, "Levels");
    levels.SetRect({kLeftColumn, 390.0f}, {kColumnWidth, 56.0f});
    for (int i = 0; i < SalePopupWindow::kSaleLevels; ++i) {
        const auto at = static_cast<std::size_t>(i);
        ui::Image& chip = ui::Create<ui::Image>(levels, "Level" + std::to_string(i));
        // A step of 118 px with 106 px chips leaves gaps of 12 px: the chips start at 0, 118, 236
        // and 354, and the last ends at 460, inside the 470 px column.
        chip.SetRect({118.0f * static_cast<float>(i), 0.0f}, {106.0f, 56.0f});
        chip.SetColor(kLevelChip);
        chip.SetCornerRadius(12.0f);
        // The indicator fills the whole chip, so switching it on recolours the chip. The text is a
        // child of the chip and not of the indicator, so it stays visible when the indicator is
        // off.
        ui::Image& indicator = ui::Create<ui::Image>(chip, "Indicator");
        indicator.Stretch();
        indicator.SetColor(style::kAccent);
        indicator.SetCornerRadius(12.0f);
        popup.discountIndicators[at] = &indicator.GetGameObject();
        popup.discountTextInd[at] = &ui::CreateLabel(chip, "Text", offers[at].discountText, style::kFontSize);
    }
}

void BuildProgress(ui::Widget& panel, SalePopupWindow& popup) {
    Text(panel, "Hint", "Finish the chores for a deeper discount", {kLeftColumn, 456.0f}, {kColumnWidth, 30.0f},
         style::kSmallFontSize)
        .SetColor(style::kTextMuted);
    // The order matters: progressBar is overwritten on each pass and has to end up on the coloured
    // fill, which gets its fill method after the loop. With the entries swapped, the window would
    // resize the track instead.
    const std::pair<const char*, ui::Color> bars[] = {{"ProgressTrack", style::kTrack}, {"Progress", style::kAccent}};
    for (const auto& [name, color] : bars) {
        ui::Image& bar = ui::Create<ui::Image>(panel, name);
        bar.SetRect({kLeftColumn, 492.0f}, {kColumnWidth, 14.0f});
        bar.SetCornerRadius(7.0f);
        bar.SetColor(color);
        popup.progressBar = &bar;
    }
    popup.progressBar->SetFillMethod(ui::FillMethod::Horizontal);
}

void BuildOffers(ui::Widget& panel, SalePopupParts& parts, const std::array<SaleOffer, 4>& offers) {
    for (int i = 0; i < SalePopupWindow::kSaleLevels; ++i) {
        const auto at = static_cast<std::size_t>(i);
        ui::Widget& offer = ui::Create<ui::Widget>(panel, "Offer" + std::to_string(i));
        // The four offers share one rectangle. The window keeps only the current level's offer
        // active; without that they would lie on top of each other.
        offer.SetRect({kLeftColumn, 524.0f}, {kColumnWidth, style::kTouchTarget});
        ui::Button& buy = ui::CreateButton(offer, "Buy", "Buy");
        buy.Stretch();
        auto& purchase = *buy.GetGameObject().AddComponent<engine::PurchaseButton>();
        purchase.SetProductId(offers[at].productId);
        purchase.button = &buy;
        // The cost setter gets the purchase component as its target and the button's own caption
        // as its text, so the "Buy" given above is only the initial caption.
        auto& cost = *buy.GetGameObject().AddComponent<IAPCostSetter>();
        cost.targetButton = &purchase;
        cost.costTxt = buy.Caption();
        // The container is stored, not the button, so the window switches the offer as a whole.
        parts.popup->aipObjects[at] = &offer.GetGameObject();
        // Pushed in level order, so index i in purchaseButtons is the button of level i.
        parts.purchaseButtons.push_back(&purchase);
    }
}

void BuildChoreList(ui::Widget& panel, SalePopupWindow& popup) {
    Text(panel, "ChoresTitle", "Sale chores", {520.0f, 90.0f}, {kColumnWidth, 40.0f}, style::kFontSize)
        .SetAlignment(ui::Align::Left);
    ui::Widget& chores = ui::Create<ui::Widget>(panel, "Chores");
    chores.SetRect({520.0f, 140.0f}, {kColumnWidth, 460.0f});
    auto& layout = *chores.GetGameObject().AddComponent<ui::VerticalLayout>();
    layout.SetSpacing(6.0f);
    popup.choresContent = &chores;
    // Called by the window for each chore whenever it rebuilds the list. It captures nothing, so
    // it stays usable after this builder has returned.
    popup.saleChorePanelBlueprint = [](ui::Widget& parent) -> SaleChorePanel& { return CreateRow(parent); };
}

}  // namespace

SalePopupParts BuildSalePopup(ui::Widget& parent, const DailyChoresSO& chores, const CarIconsSO& icons,
                              const NameConfigSO& names, const std::string& prizeCarId,
                              const std::array<SaleOffer, 4>& offers) {
    ui::Widget& root = CreateArea(parent, "SalePopup");
    SalePopupParts parts;
    parts.popup = root.GetGameObject().AddComponent<SalePopupWindow>();
    SalePopupWindow& popup = *parts.popup;
    popup.prizeCarId = prizeCarId;
    popup.dailyChoresSo = &chores;

    // The open button hangs on the root and not on the panel, so it does not disappear when the
    // panel is hidden.
    ui::Button& open = ui::CreateButton(root, "Open", "Sale");
    // Anchored to the lower left corner, so the negative y lifts it from the bottom edge.
    open.SetRect({16.0f, -180.0f}, {220.0f, 64.0f}, {0.0f, 1.0f});
    ui::Image& attention = CreateAttentionDot(open);
    popup.openButton = &open;
    popup.attentionIcon = &attention.GetGameObject();

    ui::Panel& panel = ui::CreatePanel(root, "Panel");
    panel.SetRect({0.0f, 0.0f}, {1020.0f, 620.0f}, {0.5f, 0.5f});
    panel.SetCornerRadius(style::kCornerRadius);
    popup.mainPanel = &panel.GetGameObject();
    Text(panel, "Title", "Car sale", {kLeftColumn, 20.0f}, {600.0f, 56.0f}, style::kTitleFontSize)
        .SetAlignment(ui::Align::Left);
    ui::Button& close = ui::CreateButton(panel, "Close", "Close");
    close.SetRect({-20.0f, 16.0f}, {140.0f, 56.0f}, {1.0f, 0.0f});
    popup.backButton = &close;

    ui::Image& car = ui::Create<ui::Image>(panel, "Car");
    car.SetRect({kLeftColumn + 45.0f, 100.0f}, {380.0f, 220.0f});
    // A car without an icon entry gets no sprite, and the rest of the popup is built as usual.
    if (const CarIconsHolder* holder = icons.Find(prizeCarId)) car.SetSprite(holder->saleIcon);
    Text(panel, "CarName", names.IdToName(prizeCarId), {kLeftColumn, 330.0f}, {kColumnWidth, 44.0f}, style::kFontSize);
    // The blocks of the left column stand at fixed heights: levels from 390 to 446, hint from 456
    // to 486, bar from 492 to 506, offers from 524. Making one taller means moving those below it
    // by hand.
    BuildLevels(panel, popup, offers);
    BuildProgress(panel, popup);
    BuildOffers(panel, parts, offers);
    BuildChoreList(panel, popup);
    panel.SetActive(false);
    return parts;
}

}  // namespace baton
