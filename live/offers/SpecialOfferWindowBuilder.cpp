/*
 * Assembles the special offer's widgets and connects them to a SpecialOfferWindow and one
 * SpecialOfferButton per product. For each product it looks up the car in the prize table, builds
 * the card, and records the progress that buying the car leads to. The buy buttons are also
 * gathered in the returned parts. The cards are not matched to the player's progress here; that
 * happens when the window runs UpdateByProgress.
 */
#include "live/offers/SpecialOfferWindowBuilder.h"

#include "data/NameConfigSO.h"
#include "live/iap/BuyButton.h"
#include "live/offers/PopupFrame.h"
#include "live/offers/SpecialOfferButton.h"
#include "live/offers/SpecialOfferWindow.h"
#include "menus/WidgetBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/ui/PurchaseButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"

namespace baton {

namespace {

namespace ui = engine::ui;

// Three cards fit side by side in the 980 px panel: less the grid's two 30 px insets 920 px
// remain, and 3 * 296 = 888 leaves 32 px for the two gaps.
constexpr glm::vec2 kCardSize{296.0f, 330.0f};

// The car a step's product grants, or "" (logged) when the prize table gives it none.
std::string StepCar(const std::string& productId, const SerializableDictionary<std::string, MintBattlePrize>& prizes) {
    const MintBattlePrize* prize = prizes.TryGetValue(productId);
    if (prize && prize->prizeType == MintBattlePrize::PrizeType::Car) return prize->prizeCarId;
    engine::log::Error("Special offer: product \"{}\" grants no car", productId);
    return {};
}

// Places a label 276 px wide (the card width less 20) on the card's vertical centre line, y px
// below the top of its parent.
ui::Label& Centred(ui::Widget& parent, const char* name, std::string text, float y, float font) {
    ui::Label& l = ui::CreateLabel(parent, name, std::move(text), font);
    l.SetRect({0.0f, y}, {kCardSize.x - 20.0f, 44.0f}, {0.5f, 0.0f});
    return l;
}

// A container covering the whole card, so that positions inside it count from the card's own edges
// and everything in it can be shown or hidden with one SetActive.
ui::Widget& Group(ui::Widget& card, const char* name) {
    ui::Widget& g = ui::Create<ui::Widget>(card, name);
    g.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    g.SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});
    return g;
}

SpecialOfferButton& CreateStep(ui::Widget& steps, std::size_t index, const std::string& productId,
                               const std::string& car, const NameConfigSO& names, SpecialOfferParts& parts) {
    // Object names count from 0 and the visible caption from 1: index 0 is named Step0 and reads
    // "Step 1".
    ui::Panel& card = ui::CreatePanel(steps, "Step" + std::to_string(index));
    card.SetSize(kCardSize);
    card.SetColor(ui::style::kPanelLight);
    auto& step = *card.GetGameObject().AddComponent<SpecialOfferButton>();
    Centred(card, "Step", "Step " + std::to_string(index + 1), 16.0f, ui::style::kSmallFontSize)
        .SetColor(ui::style::kTextMuted);
    // A step without a car skips the name lookup and keeps an empty label, so the card still takes
    // its place in the row.
    Centred(card, "Car", car.empty() ? "" : names.IdToName(car), 70.0f, ui::style::kFontSize);
    ui::Widget& cost = Group(card, "Cost");
    step.costGroup = &cost.GetGameObject();
    engine::PurchaseButton& buy =
        CreateBuyButton(cost, productId, {0.0f, -24.0f}, {230.0f, ui::style::kTouchTarget}, {0.5f, 1.0f});
    // The purchase component and the pressable Button sit on the same object; the step needs the
    // Button, since that is what UpdateButton enables and disables.
    step.button = buy.GetGameObject().GetComponent<ui::Button>();
    parts.purchaseButtons.push_back(&buy);
    ui::Widget& claimed = Group(card, "Claimed");
    Centred(claimed, "Owned", "Owned", 230.0f, ui::style::kTitleFontSize).SetColor(ui::style::kAccent);
    step.claimedGroup = &claimed.GetGameObject();
    ui::Image& locked = ui::Create<ui::Image>(card, "Locked");
    locked.Stretch();
    locked.SetColor({0.0f, 0.0f, 0.0f, 0.55f});
    locked.SetCornerRadius(ui::style::kCornerRadius);
    // The cover takes pointer input itself, in addition to UpdateButton making the buy button
    // non-interactable while the step is inactive.
    locked.SetRaycastTarget(true);
    Centred(locked, "Text", "Locked", 140.0f, ui::style::kFontSize);
    step.disabledObject = &locked.GetGameObject();
    return step;
}

}  // namespace

std::vector<std::string> DefaultSpecialOfferProducts() {
    return {"special_offer_car_0", "special_offer_car_1", "special_offer_car_2"};
}

SpecialOfferParts BuildSpecialOfferWindow(ui::Widget& parent, const std::vector<std::string>& stepProducts,
                                          const SerializableDictionary<std::string, MintBattlePrize>& prizes,
                                          const NameConfigSO& names) {
    ui::Widget& root = CreateArea(parent, "SpecialOffer");
    SpecialOfferParts parts;
    auto& w = *root.GetGameObject().AddComponent<SpecialOfferWindow>();
    parts.window = &w;
    ui::Panel& panel = BuildPopupFrame(root, w, "Special offer", {980.0f, 560.0f});

    ui::Image& track = ui::Create<ui::Image>(panel, "ProgressTrack");
    // The track and the fill share one rectangle, so the track marks the full length the fill can
    // reach. Change both together; 920 is the panel width less 30 px on each side.
    track.SetRect({30.0f, 104.0f}, {920.0f, 16.0f});
    track.SetColor(ui::style::kTrack);
    w.progressBar = &ui::Create<ui::Image>(panel, "Progress");
    w.progressBar->SetRect({30.0f, 104.0f}, {920.0f, 16.0f});
    w.progressBar->SetColor(ui::style::kAccent);
    w.progressBar->SetFillMethod(ui::FillMethod::Horizontal);

    ui::Widget& steps = BuildCardGrid(panel, "Steps", 150.0f, kCardSize, 3);
    for (std::size_t i = 0; i < stepProducts.size(); ++i) {
        const std::string car = StepCar(stepProducts[i], prizes);
        w.offerButtons.push_back(&CreateStep(steps, i, stepProducts[i], car, names, parts));
        // Progress counts bought steps, hence the + 1: the car of step 0 maps to 1 and the car of
        // step 2 to 3, the value at which the window hides its open button. If two steps grant the
        // same car, the first one's value stays.
        if (!car.empty() && !w.carIdToState.TryGetValue(car)) w.carIdToState.Add(car, static_cast<int>(i) + 1);
    }
    return parts;
}

}  // namespace baton
