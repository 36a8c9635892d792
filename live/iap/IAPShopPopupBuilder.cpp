/*
 * Builds the shop's frame and grid, then walks the store catalogue and adds a card for each
 * product that has a suitable prize. The catalogue gives a card its title and product id, the
 * prize table its grant line. The purchase buttons are handed back to the caller, because nothing
 * here listens to them or grants anything.
 */
#include "live/iap/IAPShopPopupBuilder.h"

#include <fmt/format.h>

#include "live/iap/BuyButton.h"
#include "live/iap/IAPShopPopup.h"
#include "live/offers/PopupFrame.h"
#include "menus/WidgetBuilding.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/services/PurchaseService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"

namespace baton {

namespace {

namespace ui = engine::ui;
using Type = MintBattlePrize::PrizeType;

constexpr glm::vec2 kCardSize{280.0f, 200.0f};

ui::Label& CardLine(ui::Widget& card, const char* name, std::string text, float y, float font) {
    ui::Label& l = ui::CreateLabel(card, name, std::move(text), font);
    l.SetRect({0.0f, y}, {kCardSize.x - 20.0f, 40.0f}, {0.5f, 0.0f});
    return l;
}

engine::PurchaseButton& CreateCard(ui::Widget& grid, const engine::Product& product, const MintBattlePrize& prize) {
    ui::Panel& card = ui::CreatePanel(grid, product.id);
    card.SetSize(kCardSize);
    card.SetColor(ui::style::kPanelLight);
    CardLine(card, "Name", product.title, 14.0f, ui::style::kFontSize);
    CardLine(card, "Grant", GrantText(prize), 60.0f, ui::style::kSmallFontSize).SetColor(ui::style::kTextMuted);
    return CreateBuyButton(card, product.id, {0.0f, -16.0f}, {220.0f, ui::style::kTouchTarget}, {0.5f, 1.0f});
}

// Decides by type alone, so a prize type added later would be sold here unless it is excluded too.
bool SoldInShop(const MintBattlePrize& prize) { return prize.prizeType != Type::Car; }

}  // namespace

// Only a Currency prize gets past the switch. Amounts of zero or less are left out: 5000 and 20
// give "$ 5,000 + 20 DP", 0 and 20 give "20 DP", and two zeros give an empty text.
std::string GrantText(const MintBattlePrize& prize) {
    switch (prize.prizeType) {
        case Type::Car:
            return prize.prizeCarId;
        case Type::X2Boost:
            return "x2 boost, 24 h";
        case Type::Currency:
            break;
    }
    const std::string money = prize.bpPrize > 0 ? "$ " + engine::format::Grouped(prize.bpPrize) : "";
    const std::string dp = prize.dpPrize > 0 ? fmt::format("{} DP", prize.dpPrize) : "";
    if (!money.empty() && !dp.empty()) return money + " + " + dp;
    return money + dp;
}

IAPShopParts BuildIAPShopPopup(ui::Widget& parent, const SerializableDictionary<std::string, MintBattlePrize>& prizes) {
    ui::Widget& root = CreateArea(parent, "IAPShop");
    IAPShopParts parts;
    parts.popup = root.GetGameObject().AddComponent<IAPShopPopup>();

    ui::Panel& panel = BuildPopupFrame(root, *parts.popup, "Shop", {980.0f, 600.0f});
    ui::Widget& grid = BuildCardGrid(panel, "Products", 100.0f, kCardSize, 3);
    for (const engine::Product& product : engine::PurchaseService::Catalogue().Products()) {
        const MintBattlePrize* prize = prizes.TryGetValue(product.id);
        // A product without a prize gets no card, since IAPController::OnBuy could not grant it
        // and would leave its purchase unconfirmed.
        if (prize && SoldInShop(*prize)) parts.purchaseButtons.push_back(&CreateCard(grid, product, *prize));
    }
    return parts;
}

}  // namespace baton
