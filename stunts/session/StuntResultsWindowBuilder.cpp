/*
 * Lays out the results window in code and wires its widgets into StuntResultsWindow, which fills
 * them on opening. BuildResults creates the holder, the hidden panel and the exit button, while
 * BuildRewards and BuildRounds add the money and experience lines and the container for the rows.
 * Rows are not made here: the window receives a function that makes them once the scores are
 * known. BuildStuntWindows then registers the finished window with a new manager.
 */
#include "stunts/session/StuntResultsWindowBuilder.h"

#include <string>

#include "menus/SoftMoneyDisplay.h"
#include "menus/WidgetBuilding.h"
#include "menus/XpDisplay.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/VerticalLayout.h"
#include "stunts/session/StuntResultEntry.h"
#include "stunts/session/StuntResultsWindow.h"

namespace baton {
namespace {

namespace ui = engine::ui;
using glm::vec2;

constexpr float kWidth = 640.0f;

ui::Label& Cell(ui::Widget& parent, const std::string& name, const std::string& text, vec2 pos, vec2 size,
                ui::Align align, float font = ui::style::kFontSize) {
    ui::Label& label = ui::CreateLabel(parent, name, text, font);
    label.SetRect(pos, size);
    label.SetAlignment(align);
    return label;
}

// A caption on the left and its value on the right of one line of the panel.
ui::Label& Line(ui::Widget& panel, const std::string& name, const std::string& caption, float y) {
    // The caption spans 40 to 340 and the value 340 to 600, which leaves a margin of 40 on both
    // sides of the 640 wide panel.
    Cell(panel, name + "Caption", caption, {40, y}, {300, 44}, ui::Align::Left);
    return Cell(panel, name, "", {340, y}, {260, 44}, ui::Align::Right);
}

StuntResultEntry& Row(ui::Widget& content) {
    ui::Panel& row = ui::CreatePanel(content, "Row");
    // Matches the width of the container made in BuildRounds, 560; the score cell below ends at
    // the same edge, 300 + 260.
    row.SetSize({kWidth - 80, 48});
    row.SetColor(ui::style::kPanelLight);
    auto& entry = *row.GetGameObject().AddComponent<StuntResultEntry>();
    Cell(row, "RoundCaption", "Round", {16, 2}, {140, 44}, ui::Align::Left);
    entry.roundNumberTxt = &Cell(row, "Round", "", {150, 2}, {80, 44}, ui::Align::Left);
    entry.scoresTxt = &Cell(row, "Score", "", {300, 2}, {260, 44}, ui::Align::Right);
    return entry;
}

template <typename D>
D& Display(ui::Label& label) {
    // The display component sits on the label's own object, so the label it writes to belongs to
    // the same object.
    auto& display = *label.GetGameObject().AddComponent<D>();
    display.text = &label;
    return display;
}

void BuildRewards(ui::Widget& panel, StuntResultsWindow& w) {
    w.totalScoresTxt = &Line(panel, "Total", "Total score", 100);
    w.scoreToMoneyMtlTxt = &Line(panel, "MoneyMtl", "Money per point", 146);
    w.rewardSoftTxt = &Line(panel, "RewardSoft", "Money won $", 192);
    w.scoreToXpMtlTxt = &Line(panel, "XpMtl", "Experience per point", 238);
    w.rewardXpTxt = &Line(panel, "RewardXp", "Experience won", 284);
    // These two lines show the player's balances rather than the event's reward. The window
    // initialises them through valueDisplays on opening, so a display left out of that list would
    // miss that step.
    w.valueDisplays.push_back(&Display<SoftMoneyDisplay>(Line(panel, "Money", "Your money", 330)));
    w.valueDisplays.push_back(&Display<XpDisplay>(Line(panel, "Xp", "Your experience", 376)));
}

void BuildRounds(ui::Widget& panel, StuntResultsWindow& w) {
    ui::Widget& content = ui::Create<ui::Widget>(panel, "Rounds");
    // The height of 10 is just a starting value, as the layout fits the container to its rows:
    // three rows take 3 * 48 + 2 * 6 = 156, reaching from 430 to 586 in the panel.
    content.SetRect({40, 430}, {kWidth - 80, 10});
    auto* layout = content.GetGameObject().AddComponent<ui::VerticalLayout>();
    layout->SetSpacing(6);
    layout->SetFitContent(true);
    w.roundResultContent = &content;
    // The function captures nothing, so the window can keep and call it long after this builder
    // has returned.
    w.resultScreenEntryBlueprint = [](ui::Widget& parentRow) -> StuntResultEntry& { return Row(parentRow); };
}

StuntResultsWindow& BuildResults(ui::Widget& parent) {
    ui::Widget& holder = CreateArea(parent, "StuntResults");
    auto& w = *holder.GetGameObject().AddComponent<StuntResultsWindow>();
    ui::Panel& panel = ui::CreatePanel(holder, "Panel");
    panel.SetRect({0, 0}, {kWidth, 700}, {0.5f, 0.5f});
    w.mainPanel = &panel.GetGameObject();
    // Only the panel is switched off; the holder, which carries the window component, is left
    // active.
    panel.SetActive(false);
    Cell(panel, "Title", "Results", {0, 20}, {kWidth, 60}, ui::Align::Center, ui::style::kTitleFontSize);
    BuildRewards(panel, w);
    BuildRounds(panel, w);
    w.exitButton = &ui::CreateButton(panel, "Exit", "Back to lobby");
    // Anchored to the middle of the bottom edge, so the negative y lifts the button 24 above it.
    w.exitButton->SetRect({0, -24}, {320, 72}, {0.5f, 1});
    return w;
}

}  // namespace

StuntWindows BuildStuntWindows(ui::Widget& parent) {
    StuntWindows windows;
    windows.results = &BuildResults(parent);
    // `parent` must already be in a scene, since the pointer is dereferenced unchecked and the
    // manager's object is created there.
    engine::Scene& scene = *parent.GetGameObject().GetScene();
    windows.manager = scene.CreateObject("StuntWindows")->AddComponent<WindowManager>();
    windows.manager->Register(WindowID::StuntResults, *windows.results);
    return windows;
}

}  // namespace baton
