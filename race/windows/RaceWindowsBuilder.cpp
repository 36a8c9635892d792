/*
 * Creates the finish and results windows with their widgets and registers them with a new window
 * manager. Both go through MakeWindow, which adds the window component and its hidden panel; the
 * build functions then place labels and buttons on that panel and store them in the window's
 * fields. Result rows are not made here but later, through the function stored in `rowBlueprint`.
 * BuildRaceWindows joins the parts, and leaves initialising the manager to its caller.
 */
#include "race/windows/RaceWindowsBuilder.h"

#include "menus/WidgetBuilding.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/VerticalLayout.h"
#include "race/windows/RaceFinishWindow.h"
#include "race/windows/RaceResultsWindow.h"
#include "race/windows/ResultScreenMemberEntry.h"

namespace baton {
namespace {

namespace ui = engine::ui;
using glm::vec2;

ui::Label& Text(ui::Widget& parent, const char* name, const char* text, vec2 pos, vec2 size,
                float font = ui::style::kFontSize, ui::Align align = ui::Align::Center) {
    ui::Label& label = ui::CreateLabel(parent, name, text, font);
    label.SetRect(pos, size);
    label.SetAlignment(align);
    return label;
}

// A window whose component stays on an always-active holder, with a centred panel "Panel"
// of `size` that opening shows.
template <typename W>
W& MakeWindow(ui::Widget& parent, const char* name, vec2 size, ui::Widget*& panel) {
    ui::Widget& holder = CreateArea(parent, name);
    W& window = *holder.GetGameObject().AddComponent<W>();
    ui::Panel& p = ui::CreatePanel(holder, "Panel");
    p.SetRect({0, 0}, size, {0.5f, 0.5f});
    window.mainPanel = &p.GetGameObject();
    // Hidden from the start, so the window stays out of sight until it is opened. The component is
    // not affected, as it sits on the holder.
    p.SetActive(false);
    panel = &p;
    return window;
}

// A caption on the left and its value on the right of one line.
ui::Label& Line(ui::Widget& panel, const char* name, const char* caption, float y) {
    // The caption gets its own name, such as "MoneyCaption", so that the plain name leads to the
    // value label. The temporary string lives until the call returns.
    Text(panel, (std::string(name) + "Caption").c_str(), caption, {40, y}, {280, 44}, ui::style::kFontSize,
         ui::Align::Left);
    // The value begins at 320, where the caption ends (40 + 280), and runs to 560. In the 600 wide
    // finish panel this leaves 40 on both sides.
    return Text(panel, name, "", {320, y}, {240, 44}, ui::style::kFontSize, ui::Align::Right);
}

RaceFinishWindow& BuildFinish(ui::Widget& parent) {
    ui::Widget* panel = nullptr;
    auto& w = MakeWindow<RaceFinishWindow>(parent, "RaceFinish", {600, 400}, panel);
    Text(*panel, "Title", "Finish!", {0, 30}, {600, 70}, ui::style::kTitleFontSize * 1.4f);
    w.rewMoneyText = &Line(*panel, "Money", "Money $", 130);
    w.rewXpText = &Line(*panel, "Xp", "Experience XP", 190);
    w.nextButton = &ui::CreateButton(*panel, "Next", "Results");
    w.nextButton->SetRect({0, -36}, {300, 72}, {0.5f, 1});
    return w;
}

// Builds one result row with empty texts; the entry's Init fills them in later. `sprites` may be
// null, in which case the badge images keep their initial look.
ResultScreenMemberEntry& Row(ui::Widget& content, const PlLvlSpritesConfigSO* sprites) {
    ui::Panel& row = ui::CreatePanel(content, "Row");
    row.SetSize({600, 56});
    row.SetColor(ui::style::kPanelLight);
    auto& entry = *row.GetGameObject().AddComponent<ResultScreenMemberEntry>();
    entry.lvlSpritesConfigSo = sprites;
    entry.placeTxt = &Text(row, "Place", "", {12, 6}, {60, 44});
    entry.nameTxt = &Text(row, "Name", "", {84, 6}, {360, 44}, ui::style::kFontSize, ui::Align::Left);
    // Background, icon and level number share the same spot at x = 520, so they are created from
    // back to front.
    entry.levelBgImage = &ui::Create<ui::Image>(row, "LevelBg");
    entry.levelBgImage->SetRect({520, 4}, {48, 48});
    entry.levelIconImage = &ui::Create<ui::Image>(row, "LevelIcon");
    entry.levelIconImage->SetRect({520, 4}, {48, 48});
    entry.levelTxt = &Text(row, "Level", "", {520, 6}, {48, 44});
    return entry;
}

RaceResultsWindow& BuildResults(ui::Widget& parent, const PlLvlSpritesConfigSO* sprites) {
    ui::Widget* panel = nullptr;
    auto& w = MakeWindow<RaceResultsWindow>(parent, "RaceResults", {680, 660}, panel);
    w.mapNameText = &Text(*panel, "Map", "", {0, 20}, {680, 60}, ui::style::kTitleFontSize);
    // Lines are 46 apart and 44 high. The last one ends at 274 + 44 = 318, just above the list at
    // 330, so another line means moving the list down.
    w.placeText = &Line(*panel, "Place", "Place", 90);
    w.rewMoneyText = &Line(*panel, "Money", "Money won $", 136);
    w.rewXpText = &Line(*panel, "Xp", "Experience won", 182);
    w.totalMoneyText = &Line(*panel, "TotalMoney", "Your money $", 228);
    w.totalXpText = &Line(*panel, "TotalXp", "Your experience", 274);
    ui::ScrollView& list = ui::Create<ui::ScrollView>(*panel, "List");
    // A row of 56 plus the spacing of 6 takes 62, so a height of 220 shows three rows and part of
    // a fourth. Longer lists scroll vertically.
    list.SetRect({40, 330}, {600, 220});
    list.SetHorizontal(false);
    ui::Widget& content = ui::Create<ui::Widget>(list, "Content");
    // The height of 10 is a starting value; the layout below fits the content to its rows.
    content.SetRect({0, 0}, {600, 10});
    auto* layout = content.GetGameObject().AddComponent<ui::VerticalLayout>();
    layout->SetSpacing(6);
    layout->SetFitContent(true);
    w.entriesContent = &content;
    // Captures the sprites pointer by value, because the window calls this long after BuildResults
    // has returned and its parameter is gone.
    w.rowBlueprint = [sprites](ui::Widget& parentRow) -> ResultScreenMemberEntry& { return Row(parentRow, sprites); };
    w.exitButton = &ui::CreateButton(*panel, "Exit", "Back to lobby");
    w.exitButton->SetRect({0, -30}, {320, 72}, {0.5f, 1});
    return w;
}

}  // namespace

RaceWindows BuildRaceWindows(ui::Widget& parent, const PlLvlSpritesConfigSO* levelSprites) {
    RaceWindows windows;
    windows.finish = &BuildFinish(parent);
    windows.results = &BuildResults(parent, levelSprites);
    // `parent` must already belong to a scene, as the pointer is used unchecked.
    engine::Scene& scene = *parent.GetGameObject().GetScene();
    windows.manager = scene.CreateObject("RaceWindows")->AddComponent<WindowManager>();
    // The finish window opens the results by ID and not by pointer, so both windows have to be
    // registered under these IDs before its button can work.
    windows.manager->Register(WindowID::RaceFinish, *windows.finish);
    windows.manager->Register(WindowID::RaceResults, *windows.results);
    return windows;
}

}  // namespace baton
