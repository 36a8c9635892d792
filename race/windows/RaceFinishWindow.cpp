/*
 * Pays the local player for a finished race and shows the amounts. Init takes the session from the
 * first parameter and hooks up the button, so it has to run before Open. The first Open with a
 * live race goes through Pay, which stores its result in `paid`; later opens just redraw that
 * value.
 */
#include "race/windows/RaceFinishWindow.h"

#include "data/AnalyticsHelper.h"
#include "data/MapConfig.h"
#include "data/PlayerSave.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "race/session/StandardNetGame.h"

namespace baton {

void RaceFinishWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, {});
    if (nextButton)
        nextClick = nextButton->OnClick.Subscribe([this] { windowManager->Open(WindowID::RaceResults, true); });
    // An empty list and a parameter of another type both end up as null here, which Open reports.
    standardNetGame = paramsList.empty() ? nullptr : dynamic_cast<StandardNetGame*>(paramsList.front());
}

void RaceFinishWindow::Open() {
    Window::Open();
    StandardNetGame* race = standardNetGame.Get();
    if (!race) {
        engine::log::Error("The race finish window has no race");
        return;
    }
    // The reward is paid once, when the player first sees the window.
    if (!hasPaid) Pay(*race);
    if (rewMoneyText) rewMoneyText->SetText(RewardText(paid.money));
    if (rewXpText) rewXpText->SetText(RewardText(paid.xp));
}

void RaceFinishWindow::Pay(StandardNetGame& race) {
    // Set before the checks below, so a missing profile or map cannot lead to a second attempt.
    hasPaid = true;
    std::shared_ptr<PlayerSave> player = PlayerSave::Instance();
    const MapConfig* map = race.CurrentMapConfig();
    if (player && map) {
        paid = RaceReward::Now(race, *player);
        if (paid.place == 0) engine::log::Error("The local player has no race record: no reward");
        player->SetSoftMoney(player->SoftMoney() + paid.money);
        player->SetTotalXp(player->TotalXp() + paid.xp);
        player->UnlockMap(map->unlockTargetId);
        // Saved after money, XP and unlock are set, so one save holds the three changes.
        player->SavePlayer();
        engine::log::Info("Race reward: place {}, {} XP, {} money", paid.place, paid.xp, paid.money);
    }
    // Sent even when nothing could be paid; without a map the name is empty.
    AnalyticsHelper::SendLevelClear(map ? map->mapname : std::string());
}

}  // namespace baton
