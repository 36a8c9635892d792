/*
 * Builds the mints battle window from a prize list, together with the default list. Each prize
 * gets a card whose labels and sprites are handed to its MintsBattleButton, and the prize then
 * points back to that button. Clicks, costs and the mints count stay unset here:
 * MintsBattleWindow::Init fills them in, so it has to run after the build.
 */
#include "live/offers/MintsBattleWindowBuilder.h"

#include <string>

#include "live/offers/MintsBattleButton.h"
#include "live/offers/MintsBattleWindow.h"
#include "live/offers/PopupFrame.h"
#include "menus/ModalDialogBuilders.h"
#include "menus/WidgetBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"

namespace baton {

namespace {

namespace ui = engine::ui;
using Type = MintBattlePrize::PrizeType;

constexpr const char* kCardActive = "mints/card_active";
constexpr const char* kCardDisabled = "mints/card_disabled";
constexpr glm::vec2 kCardSize{215.0f, 200.0f};

// Amounts not given stay zero and the car id empty; `button` stays null until the window is built.
MintBattlePrize Prize(Type type, int cost, std::string description, int bp = 0, int dp = 0, std::string car = {}) {
    MintBattlePrize p;
    p.prizeType = type;
    p.cost = cost;
    p.description = std::move(description);
    p.bpPrize = bp;
    p.dpPrize = dp;
    p.prizeCarId = std::move(car);
    return p;
}

ui::Label& CardLabel(ui::Widget& parent, const char* name, std::string text, float y, float font) {
    ui::Label& l = ui::CreateLabel(parent, name, std::move(text), font);
    l.SetRect({0.0f, y}, {kCardSize.x - 16.0f, 40.0f}, {0.5f, 0.0f});
    // Lets a click on the text reach the card's button beneath it.
    l.SetRaycastTarget(false);
    return l;
}

MintsBattleButton& CreateCard(ui::Widget& grid, std::size_t index, const MintBattlePrize& prize) {
    ui::Button& card = ui::CreateButton(grid, "Prize" + std::to_string(index), "");
    card.SetSize(kCardSize);
    auto& b = *card.GetGameObject().AddComponent<MintsBattleButton>();
    b.button = &card;
    // The button is its own background, so UpdateButton changes the sprite of the very widget that
    // takes the click.
    b.bgImage = &card;
    b.activeSprite = kCardActive;
    b.disabledSprite = kCardDisabled;
    CardLabel(card, "Description", prize.description, 20.0f, ui::style::kFontSize);
    // Groups the number and its unit, so that hiding costLabel hides both.
    ui::Widget& cost = ui::Create<ui::Widget>(card, "Cost");
    cost.SetRect({0.0f, 80.0f}, {kCardSize.x, 40.0f}, {0.5f, 0.0f});
    b.costLabel = &cost.GetGameObject();
    b.costTxt = &CardLabel(cost, "Count", "", 0.0f, ui::style::kFontSize);
    CardLabel(cost, "Unit", "mints", 0.0f, ui::style::kSmallFontSize).SetAlignment(ui::Align::Right);
    // Claim and Done share one place on the card, which works because UpdateButton shows at most
    // one of them.
    ui::Label& claim = CardLabel(card, "Claim", "Claim", 140.0f, ui::style::kFontSize);
    claim.SetColor(ui::style::kText);
    b.claimLabel = &claim.GetGameObject();
    ui::Label& done = CardLabel(card, "Done", "Done", 140.0f, ui::style::kFontSize);
    done.SetColor(ui::style::kAccent);
    b.doneLabel = &done.GetGameObject();
    return b;
}

}  // namespace

// The order matters, as a position here is the index saved in the profile: the Drifter, fifth in
// the list, is index 4 and its card is "Prize4". Soft money comes before hard money in the
// arguments, hence the 0 ahead of the 20 in "20 DP".
std::vector<MintBattlePrize> DefaultMintsBattlePrizes() {
    return {Prize(Type::Currency, 10, "$ 5,000", 5000),
            Prize(Type::Currency, 15, "20 DP", 0, 20),
            Prize(Type::X2Boost, 25, "x2 boost"),
            Prize(Type::Currency, 40, "$ 20,000", 20000),
            Prize(Type::Car, 60, "the Drifter", 0, 0, "Drifter"),
            Prize(Type::Currency, 80, "50 DP", 0, 50),
            Prize(Type::Currency, 100, "$5k + 20 DP", 5000, 20),
            Prize(Type::Car, 150, "the Kestrel", 0, 0, "Kestrel")};
}

MintsBattleWindow& BuildMintsBattleWindow(ui::Widget& parent, std::vector<MintBattlePrize> prizes) {
    // Both sprite names are set up before the cards that use them.
    EnsureFlatSprite(kCardActive, ui::style::kAccentDark);
    EnsureFlatSprite(kCardDisabled, ui::style::kTrack);
    ui::Widget& root = CreateArea(parent, "MintsBattle");
    auto& w = *root.GetGameObject().AddComponent<MintsBattleWindow>();
    ui::Panel& panel = BuildPopupFrame(root, w, "Mints battle", {980.0f, 620.0f});
    PlaceLabel(panel, "MintsCaption", "Your mints:", {420.0f, 30.0f}, ui::style::kFontSize);
    w.mintsDisplay = &PlaceLabel(panel, "Mints", "", {600.0f, 30.0f}, ui::style::kFontSize);
    w.mintsDisplay->SetSize({120.0f, 40.0f});
    ui::Widget& grid = BuildCardGrid(panel, "Prizes", 110.0f, kCardSize, 4);
    // Moved in before the loop, so that the button pointers are set on the window's own elements;
    // `prizes` must not be read after this.
    w.prizes = std::move(prizes);
    for (std::size_t i = 0; i < w.prizes.size(); ++i) w.prizes[i].button = &CreateCard(grid, i, w.prizes[i]);
    BuildBinaryDialog(panel, w.buyConfirmModal, "BuyDialog", "Buy", "Cancel");
    return w;
}

}  // namespace baton
