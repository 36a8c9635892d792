/*
 * Binds one row to a saved chore and its catalogue entry, then draws it from both: progress and
 * claim state come from the save, text and prizes from the entry. Init has to run before the claim
 * button can do anything, since it stores the pointers and subscribes the click that OnClaimClick
 * hands to the popup. The row changes no save itself; the popup grants the prizes and binds the
 * row again.
 */
#include "live/ChoreButton.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/DailyChoresSO.h"
#include "data/DailyChoresSave.h"
#include "live/ChoreKindName.h"
#include "live/DailyChoresPopup.h"
#include "live/DailyPrizeCount.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace baton {

bool ChoreButton::Init(DailyChoresSave& target, DailyChoresPopup& popup, const DailyChoresSO& so) {
    chore = &target;
    choresPopup = &popup;
    dailyChoresSo = &so;
    const DailyChoresTypes kind = target.choreType;
    choreConfig = ConfigOf(so, target);
    // Runs before the early return and in both directions, so a row hidden by an earlier binding
    // shows again once its chore has an entry.
    GetGameObject().SetActive(choreConfig != nullptr);
    if (!choreConfig) {
        engine::log::Error("Daily chore of kind {} ({}) has no entry in the chores catalogue; its row is hidden",
                           static_cast<int>(kind), ChoreKindName(kind));
        return false;
    }
    if (nameText) nameText->SetText(std::string(ChoreKindName(kind)));
    if (claimButton) claimClick = claimButton->OnClick.Subscribe([this] { OnClaimClick(); });
    const bool complete = target.value >= target.targetValue;
    if (completePanel) completePanel->SetActive(complete);
    DrawPrizes(complete && !target.isClaimed);
    if (descriptionText) {
        descriptionText->SetText(Describe(*choreConfig, target));
        // The description gives way only while the prizes wait to be claimed; it returns after the
        // claim.
        descriptionText->SetActive(!complete || target.isClaimed);
    }
    if (claimButton) claimButton->SetActive(complete && !target.isClaimed);
    return true;
}

const DailyChore* ChoreButton::ConfigOf(const DailyChoresSO& so, const DailyChoresSave& save) {
    const auto same = std::find_if(so.chores.begin(), so.chores.end(), [&save](const DailyChore& c) {
        // With Drift chores of 100 and 500 in the catalogue, a save with target 500 takes the
        // second; a target listed nowhere falls back to the lookup by kind.
        return c.choreType == save.choreType && c.targetValue == save.targetValue;
    });
    return same != so.chores.end() ? &*same : so.Find(save.choreType);
}

void ChoreButton::OnClaimClick() {
    if (choresPopup && chore && choreConfig) choresPopup->Claim(*chore, *choreConfig);
}

std::string ChoreButton::Describe(const DailyChore& config, const DailyChoresSave& save) {
    static constexpr std::string_view kToken = "[count]";
    const std::string progress =
        config.targetValue > 0 ? fmt::format("<b>{}/{}</b>", save.value, config.targetValue) : std::string();
    std::string text = config.description;
    // The search resumes behind the inserted text. A value of 3 and a target of 10 turn "[count]
    // flags" into "<b>3/10</b> flags".
    for (auto at = text.find(kToken); at != std::string::npos; at = text.find(kToken, at + progress.size())) {
        text.replace(at, kToken.size(), progress);
    }
    return text;
}

void ChoreButton::DrawPrizes(bool claimable) {
    const std::pair<DailyPrizeCount*, int> prizes[] = {
        {xpPrizeCount, choreConfig->xpPrize},
        {bpPrizeCount, choreConfig->bpPrize},
        {mintsPrizeCount, choreConfig->mintsPrize},
        {dpPrizeCount, choreConfig->dpPrize},
    };
    for (const auto& [counter, prize] : prizes) {
        if (counter) counter->Init(claimable, prize);
    }
}

}  // namespace baton
