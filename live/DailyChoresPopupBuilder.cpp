/*
 * Builds the daily chores window as a widget tree and hands its parts to the components that drive
 * it. BuildDailyChoresPopup makes the root with the popup component, the open button and the
 * panel; CreateRow then adds a row for each chore of a day, and CreatePrize the counters in it.
 * Names, descriptions and counts start as empty labels, which are filled once the popup's Init
 * binds the rows to the profile's chores.
 */
#include "live/DailyChoresPopupBuilder.h"

#include <string>

#include "live/ChoreButton.h"
#include "live/DailyChoresPopup.h"
#include "live/DailyPrizeCount.h"
#include "menus/WidgetBuilding.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/VerticalLayout.h"

namespace baton {
namespace {

namespace ui = engine::ui;

// Sprite names that CreatePrize gives to each counter; BuildDailyChoresPopup passes both to
// EnsureFlatSprite before it makes the rows.
constexpr const char* kPrizeActive = "ui/prize_active";
constexpr const char* kPrizeDisabled = "ui/prize_disabled";
// Four rows take 432 of the 500 units the rows area has (620 - 100 - 20), which leaves 68 for the
// three gaps.
constexpr float kRowHeight = 108.0f;

DailyPrizeCount& CreatePrize(ui::Widget& row, const char* name, const char* caption, float x) {
    ui::Widget& holder = ui::Create<ui::Widget>(row, name);
    holder.SetRect({x, 10.0f}, {90.0f, 88.0f});
    auto& prize = *holder.GetGameObject().AddComponent<DailyPrizeCount>();
    ui::Image& icon = ui::Create<ui::Image>(holder, "Icon");
    icon.SetRect({0.0f, 0.0f}, {90.0f, 40.0f});
    icon.SetCornerRadius(8.0f);
    // Keeps the picture from catching pointer input.
    icon.SetRaycastTarget(false);
    ui::CreateLabel(icon, "Caption", caption, ui::style::kSmallFontSize);
    ui::Label& count = ui::CreateLabel(holder, "Count", "", ui::style::kFontSize);
    // Starts 4 units below the 40 unit icon and ends at 88, the height of the holder.
    count.SetRect({0.0f, 44.0f}, {90.0f, 44.0f});
    prize.icon = &icon;
    prize.countText = &count;
    prize.activeSprite = kPrizeActive;
    prize.disabledSprite = kPrizeDisabled;
    return prize;
}

ChoreButton& CreateRow(ui::Widget& rows, int index) {
    ui::Panel& row = ui::CreatePanel(rows, "Chore" + std::to_string(index));
    // The width is the panel's 980 less the 30 unit offset on either side of the rows area.
    row.SetSize({920.0f, kRowHeight});
    row.SetColor(ui::style::kPanelLight);
    row.SetCornerRadius(ui::style::kCornerRadius);
    auto& chore = *row.GetGameObject().AddComponent<ChoreButton>();
    chore.nameText = &PlaceLabel(row, "Name", "", {20.0f, 10.0f}, ui::style::kFontSize);
    // The text column ends at 20 + 420 = 440, just short of the first prize counter at 450.
    chore.nameText->SetSize({420.0f, 42.0f});
    chore.descriptionText = &PlaceLabel(row, "Description", "", {20.0f, 56.0f}, ui::style::kSmallFontSize);
    chore.descriptionText->SetSize({420.0f, 40.0f});
    ui::Label& complete = PlaceLabel(row, "Complete", "Complete!", {300.0f, 14.0f}, ui::style::kSmallFontSize);
    complete.SetSize({140.0f, 32.0f});
    complete.SetColor(ui::style::kAccent);
    // The label's own object serves as the panel, so ChoreButton shows or hides the word by
    // switching that object.
    chore.completePanel = &complete.GetGameObject();
    chore.xpPrizeCount = &CreatePrize(row, "Xp", "XP", 450.0f);
    chore.bpPrizeCount = &CreatePrize(row, "Money", "$", 550.0f);
    chore.mintsPrizeCount = &CreatePrize(row, "Mints", "Mints", 650.0f);
    chore.dpPrizeCount = &CreatePrize(row, "Dp", "DP", 750.0f);
    ui::Button& claim = ui::CreateButton(row, "Claim", "Claim");
    claim.SetRect({-20.0f, 0.0f}, {140.0f, ui::style::kTouchTarget}, {1.0f, 0.5f});
    chore.claimButton = &claim;
    return chore;
}

}  // namespace

DailyChoresPopup& BuildDailyChoresPopup(ui::Widget& parent, const DailyChoresSO& so) {
    EnsureFlatSprite(kPrizeActive, ui::style::kAccent);
    EnsureFlatSprite(kPrizeDisabled, ui::style::kTrack);
    ui::Widget& root = CreateArea(parent, "DailyChores");
    auto& popup = *root.GetGameObject().AddComponent<DailyChoresPopup>();
    popup.dailyChoresSo = &so;

    // A child of the root and not of the panel, so it stays available while the panel is inactive.
    ui::Button& open = ui::CreateButton(root, "Open", "Chores");
    open.SetRect({16.0f, -16.0f}, {120.0f, ui::style::kTouchTarget}, {0.0f, 1.0f});
    popup.openButton = &open;

    ui::Panel& panel = ui::CreatePanel(root, "Panel");
    panel.SetRect({0.0f, 0.0f}, {980.0f, 620.0f}, {0.5f, 0.5f});
    panel.SetCornerRadius(ui::style::kCornerRadius);
    popup.mainPanel = &panel.GetGameObject();
    PlaceLabel(panel, "Title", "Daily chores", {30.0f, 16.0f}, ui::style::kTitleFontSize);
    ui::Button& close = ui::CreateButton(panel, "Close", "Close");
    close.SetRect({-30.0f, 12.0f}, {180.0f, ui::style::kTouchTarget}, {1.0f, 0.0f});
    popup.backButton = &close;

    ui::Widget& rows = ui::Create<ui::Widget>(panel, "Rows");
    rows.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rows.SetOffsets({30.0f, 100.0f}, {-30.0f, -20.0f});
    auto& layout = *rows.GetGameObject().AddComponent<ui::VerticalLayout>();
    layout.SetSpacing(ui::style::kSpacing);
    // The order of creation matters, since UpdateButtons pairs row k with chore k.
    for (int i = 0; i < DailyChoresPopup::kChoresPerDay; ++i) popup.choreButtons.push_back(&CreateRow(rows, i));
    // The window starts closed; only the panel is switched off, so the root with the popup
    // component stays active.
    panel.SetActive(false);
    return popup;
}

}  // namespace baton
