/*
 * Shows the outcome of a race from the session's current records and the profile. Init keeps a
 * handle to the session and writes the map name; Open fills in totals, reward and place, then has
 * ShowRows rebuild the list through `rowBlueprint`. The session is fetched from the handle anew in
 * each method, because it may have gone in the meantime. Close is also the way out of the race.
 */
#include "race/windows/RaceResultsWindow.h"

#include <string>

#include "data/MapConfig.h"
#include "data/PlayerSave.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"
#include "race/session/StandardNetGame.h"
#include "race/windows/RaceReward.h"
#include "race/windows/ResultScreenMemberEntry.h"

namespace baton {

void RaceResultsWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, {});
    standardNetGame = paramsList.empty() ? nullptr : dynamic_cast<StandardNetGame*>(paramsList.front());
    if (exitButton) exitClick = exitButton->OnClick.Subscribe([this] { Close(); });
    const StandardNetGame* race = standardNetGame.Get();
    const MapConfig* map = race ? race->CurrentMapConfig() : nullptr;
    if (mapNameText && map) mapNameText->SetText(map->mapname);
}

void RaceResultsWindow::Open() {
    Window::Open();
    const StandardNetGame* race = standardNetGame.Get();
    std::shared_ptr<PlayerSave> player = PlayerSave::Instance();
    if (!race || !player) {
        engine::log::Error("The race results window has no race or no profile");
        return;
    }
    if (totalMoneyText) totalMoneyText->SetText(std::to_string(player->SoftMoney()));
    if (totalXpText) totalXpText->SetText(std::to_string(player->TotalXp()));
    // Worked out again from the records and boosts of this moment, not taken from the finish
    // window. It can therefore differ from what was paid, and it is not added to the profile here.
    const RaceReward reward = RaceReward::Now(*race, *player);
    if (rewMoneyText) rewMoneyText->SetText(RewardText(reward.money));
    if (rewXpText) rewXpText->SetText(RewardText(reward.xp));
    if (placeText) placeText->SetText(std::to_string(reward.place));
    ShowRows(*race);
}

// The order may have changed since the finish window: the rows are made afresh each time.
void RaceResultsWindow::ShowRows(const StandardNetGame& race) {
    // Removed at once, so the old rows are gone from the content before new ones are added to it.
    for (ResultScreenMemberEntry* row : rows)
        if (engine::Scene* scene = row->GetScene()) scene->DestroyImmediate(&row->GetGameObject());
    // Cleared before the early return below, so that Rows() does not hand out destroyed rows.
    rows.clear();
    if (!entriesContent || !rowBlueprint) return;
    const std::vector<RaceRecords::Entry> order = race.GameDataSortedByPlaces();
    for (std::size_t i = 0; i < order.size(); ++i) {
        ResultScreenMemberEntry& row = rowBlueprint(*entriesContent);
        // The index counts from 0; the row itself adds one for display.
        row.Init(order[i].second, static_cast<int>(i));
        rows.push_back(&row);
    }
}

void RaceResultsWindow::Close() {
    Window::Close();
    // The window is closed first, and the session is asked to exit last, since leaving the race
    // goes back to the menu.
    if (StandardNetGame* race = standardNetGame.Get()) race->Exit();
}

}  // namespace baton
