/*
 * Closes a stunt event: opening the window takes the round scores from the live
 * StuntPointsController, turns their total into a reward, pays it into the player's save and then
 * fills the labels and rows. The `paid` flag guards both the calculation and the payment, so the
 * reward must be computed before Pay sets it. Closing hands control back to the session, if it
 * still exists.
 */
#include "stunts/session/StuntResultsWindow.h"

#include <algorithm>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "data/PlayerSave.h"
#include "menus/ValueDisplay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"
#include "stunts/session/StuntController.h"
#include "stunts/session/StuntPointsController.h"
#include "stunts/session/StuntResultEntry.h"

namespace baton {

namespace {

// Rewards and balances stay within what the profile stores (an int).
int ClampToInt(double value) {
    // A double holds both int limits exactly, so clamping before the cast keeps the conversion in
    // range; casting a larger value would be undefined.
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, low, high));
}

void SetText(engine::ui::Label* label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

StuntReward StuntReward::For(int total, float moneyMtl, float xpMtl, bool x2, bool x5) {
    const float money = moneyMtl * static_cast<float>(total);
    const float xp = xpMtl * static_cast<float>(total);
    // The fraction is dropped before the boosts, which therefore multiply whole money: 3 points at
    // 0.5 give 1.5, cut to 1, then 2 with x2 or 10 with both boosts.
    double boosted = ClampToInt(money);
    if (x2) boosted *= 2.0;
    if (x5) boosted *= 5.0;
    return {ClampToInt(boosted), ClampToInt(xp)};
}

void StuntResultsWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    // A controller set beforehand wins over the one passed as the first window parameter.
    if (!stuntController && !paramsList.empty()) stuntController = dynamic_cast<StuntController*>(paramsList.front());
    if (exitButton) exitClick = exitButton->OnClick.Subscribe([this] { Close(); });
}

void StuntResultsWindow::Open() {
    Window::Open();
    for (ValueDisplay* display : valueDisplays)
        if (display) display->Init();
    const StuntPointsController* rules = StuntPointsController::Instance();
    std::shared_ptr<PlayerSave> player = PlayerSave::Instance();
    // Returning here leaves `paid` false, so a later opening can still pay.
    if (!rules || !player) {
        engine::log::Error("The stunt results window has no event or no profile");
        return;
    }
    const int total = rules->TotalScores();
    // Once paid, the stored reward stands, even if a boost has started or run out since.
    if (!paid) reward = StuntReward::For(total, moneyMtl, xpMtl, player->X2BoostIsActive(), player->X5BoostIsActive());
    Pay(*player);
    SetText(rewardSoftTxt, std::to_string(reward.money));
    SetText(rewardXpTxt, std::to_string(reward.xp));
    SetText(totalScoresTxt, std::to_string(total));
    SetText(scoreToMoneyMtlTxt, fmt::format("X{}", moneyMtl));
    SetText(scoreToXpMtlTxt, fmt::format("X{}", xpMtl));
    ShowRows(rules->RoundScoresList());
}

// An event pays once: opening the window again (back from another window) shows the same reward.
void StuntResultsWindow::Pay(PlayerSave& player) {
    if (paid) return;
    paid = true;
    // Adding in double avoids int overflow: a balance of 2147483600 plus 100 stops at 2147483647.
    player.SetSoftMoney(ClampToInt(static_cast<double>(player.SoftMoney()) + reward.money));
    player.SetTotalXp(ClampToInt(static_cast<double>(player.TotalXp()) + reward.xp));
    player.SavePlayer();
}

void StuntResultsWindow::ShowRows(const std::vector<int>& scores) {
    // Rows from an earlier opening go first, or reopening would list every round twice; the
    // pointers are cleared because their objects are gone.
    for (StuntResultEntry* row : rows)
        if (engine::Scene* scene = row->GetScene()) scene->DestroyImmediate(&row->GetGameObject());
    rows.clear();
    if (!roundResultContent || !resultScreenEntryBlueprint) return;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        StuntResultEntry& row = resultScreenEntryBlueprint(*roundResultContent);
        row.Init(static_cast<int>(i) + 1, scores[i]);
        rows.push_back(&row);
    }
}

void StuntResultsWindow::Close() {
    Window::Close();
    if (StuntController* session = stuntController.Get()) session->Exit();
}

}  // namespace baton
