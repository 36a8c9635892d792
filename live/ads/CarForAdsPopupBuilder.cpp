/*
 * Creates the widget tree of the offer and hands the popup component pointers to the parts it
 * drives. The open button hangs on the root and the rest on a panel below it, so the panel can be
 * hidden while the button stays visible. Texts that depend on progress start empty and are filled
 * when the popup is initialised.
 */
#include "live/ads/CarForAdsPopupBuilder.h"

#include "data/CarIconsSO.h"
#include "data/NameConfigSO.h"
#include "live/ads/CarForAdsPopup.h"
#include "menus/WidgetBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"

namespace baton {
namespace {

namespace ui = engine::ui;
namespace style = ui::style;

// Places a label in the middle of its parent's width, with y counted down from the top edge. The
// 640 width leaves 60 on either side of the 760 wide panel.
ui::Label& CentredLabel(ui::Widget& parent, const char* name, std::string text, float y, float height, float font) {
    ui::Label& label = ui::CreateLabel(parent, name, std::move(text), font);
    label.SetRect({0.0f, y}, {640.0f, height}, {0.5f, 0.0f});
    return label;
}

// The anchor also decides the sign of the offset: at the bottom edge (y anchor 1) a negative y
// moves the button up into the panel.
ui::Button& PlaceButton(ui::Widget& parent, const char* name, const char* caption, glm::vec2 pos, glm::vec2 anchor) {
    ui::Button& button = ui::CreateButton(parent, name, caption);
    button.SetRect(pos, {300.0f, style::kTouchTarget}, anchor);
    return button;
}

void BuildOpenButton(ui::Widget& root, CarForAdsPopup& popup) {
    ui::Button& open = ui::CreateButton(root, "Open", "Free car");
    open.SetRect({16.0f, -100.0f}, {220.0f, 64.0f}, {0.0f, 1.0f});
    ui::Label& counter = ui::CreateLabel(open, "Counter", "", style::kSmallFontSize);
    counter.SetRect({0.0f, 6.0f}, {60.0f, 24.0f}, {1.0f, 1.0f});
    ui::Image& attention = CreateAttentionDot(open);
    popup.openButton = &open;
    popup.counterTxtButton = &counter;
    // The popup only switches the marker on and off, so it keeps the game object rather than the
    // image.
    popup.attentionIconButton = &attention.GetGameObject();
}

}  // namespace

CarForAdsPopup& BuildCarForAdsPopup(ui::Widget& parent, const CarIconsSO& icons, const NameConfigSO& names,
                                    const std::string& prizeCarId) {
    ui::Widget& root = CreateArea(parent, "CarForAds");
    // The component sits on the root, which stays active when the panel is hidden.
    auto& popup = *root.GetGameObject().AddComponent<CarForAdsPopup>();
    popup.prizeCarId = prizeCarId;
    BuildOpenButton(root, popup);

    ui::Panel& panel = ui::CreatePanel(root, "Panel");
    panel.SetRect({0.0f, 0.0f}, {760.0f, 600.0f}, {0.5f, 0.5f});
    panel.SetCornerRadius(style::kCornerRadius);
    popup.mainPanel = &panel.GetGameObject();
    CentredLabel(panel, "Title", "Free car for videos", 20.0f, 56.0f, style::kTitleFontSize);
    ui::Image& car = ui::Create<ui::Image>(panel, "Car");
    // The rows stack without overlap: picture 90 to 290, name 296 to 340, rule 346 to 382, counter
    // 390 to 450. That leaves the last 150 of the 600 high panel for the button.
    car.SetRect({0.0f, 90.0f}, {360.0f, 200.0f}, {0.5f, 0.0f});
    const CarIconsHolder* holder = icons.Find(prizeCarId);
    // Without an icon record the image is left without a sprite, and the popup is still built.
    if (holder) car.SetSprite(holder->saleIcon);
    CentredLabel(panel, "CarName", names.IdToName(prizeCarId), 296.0f, 44.0f, style::kFontSize);
    // The number is read once, here; a targetCount changed later would alter the counters but not
    // this sentence.
    ui::Label& rule = CentredLabel(panel, "Rule",
                                   "Watch " + std::to_string(popup.targetCount) + " videos and the car is yours, free.",
                                   346.0f, 36.0f, style::kSmallFontSize);
    rule.SetColor(style::kTextMuted);
    popup.counterTxtWindow = &CentredLabel(panel, "Counter", "", 390.0f, 60.0f, style::kTitleFontSize);
    popup.watchButton = &PlaceButton(panel, "Watch", "Watch a video", {0.0f, -30.0f}, {0.5f, 1.0f});
    // Watch and claim share one spot on purpose, since UpdateState shows one and hides the other.
    // Moving one means moving both.
    popup.claimButton = &PlaceButton(panel, "Claim", "Claim the car", {0.0f, -30.0f}, {0.5f, 1.0f});
    ui::Button& close = ui::CreateButton(panel, "Close", "Close");
    close.SetRect({-20.0f, 16.0f}, {140.0f, 56.0f}, {1.0f, 0.0f});
    popup.backButton = &close;
    // Hidden last, once all its children exist, so the menu starts with only the open button
    // showing.
    panel.SetActive(false);
    return popup;
}

}  // namespace baton
