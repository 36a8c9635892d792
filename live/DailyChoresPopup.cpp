/*
 * Runs the daily set from draw to claim on the chore list in the player profile. Init renews a
 * stale set before it draws the rows; reported progress changes the saved chores, is stored, then
 * raises an event that redraws the rows of an initialised window. A row's claim comes back through
 * Claim, which pays out, stores and redraws. The rows point straight into the profile's list, so
 * UpdateButtons has to run after that list is replaced or grows.
 */
#include "live/DailyChoresPopup.h"

#include <set>
#include <vector>

#include "data/DailyChoresSO.h"
#include "data/PlayerSave.h"
#include "live/ChoreButton.h"
#include "live/ChoreKindName.h"
#include "live/sale/SalePopupWindow.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"

namespace baton {
namespace {

/// Number of different chore kinds in `chores`.
std::size_t KindCount(const std::vector<DailyChore>& chores) {
    // The set drops repeated kinds, so its size is the number of different ones.
    std::set<DailyChoresTypes> kinds;
    for (const DailyChore& chore : chores) kinds.insert(chore.choreType);
    return kinds.size();
}

}  // namespace

PlayerSave* DailyChoresPopup::playerSave() { return PlayerSave::Instance().get(); }

void DailyChoresPopup::ChorePerformed(DailyChoresTypes choresT, int amaunt) {
    PlayerSave* profile = playerSave();
    if (!profile) {
        engine::log::Error("Chore progress of kind {} reported before the player profile was loaded",
                           ChoreKindName(choresT));
        return;
    }
    for (DailyChoresSave& chore : profile->dailyChoresContainer.chores) {
        // A complete but unclaimed chore keeps counting: 9 of 10 plus a report of 5 becomes 14. A
        // claimed one stays as it was.
        if (chore.choreType == choresT && !chore.isClaimed) chore.value += amaunt;
    }
    profile->SavePlayer();
    // Raised after the values are changed, because the handler redraws the rows from them.
    EOnChorePerformed.Invoke(choresT);
    SalePopupWindow::ChorePerformed(choresT, amaunt);
}

void DailyChoresPopup::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    if (openButton)
        openClick = openButton->OnClick.Subscribe([this] { windowManager->Open(WindowID::DailyChores, false); });
    if (generateTestChoresButton)
        testClick = generateTestChoresButton->OnClick.Subscribe([this] { GenerateTestChores(); });
    if (PlayerSave* profile = playerSave()) {
        // A set generated today is kept together with its progress.
        if (IsAnotherDay(profile->dailyChoresContainer.Date(), engine::Clock::UtcNowTicks())) GenerateChores();
    }
    // Comes after the possible renewal, which replaces the list that the rows are about to point
    // into.
    UpdateButtons();
    performed = EOnChorePerformed.Subscribe([this](DailyChoresTypes type) { OnChorePerformed(type); });
}

bool DailyChoresPopup::StartNewSet(std::vector<DailyChore>& available) {
    PlayerSave* profile = playerSave();
    if (!profile || !dailyChoresSo) {
        engine::log::Error("Daily chores cannot be generated: {}",
                           profile ? "no chores catalogue" : "no player profile");
        return false;
    }
    // Replacing the container drops the old chores, claimed or not. The date stamped next keeps
    // Init from renewing the set again on the same day.
    profile->dailyChoresContainer = DailyChoresSaveContainer();
    profile->dailyChoresContainer.SetDate(engine::Clock::UtcNowTicks());
    // A working copy, because AddChore strikes whole kinds from it while the catalogue has to stay
    // complete.
    available = dailyChoresSo->chores;
    // Kinds limit the set as well as chores, since each draw removes a whole kind: six chores of
    // three kinds give a day of three.
    const std::size_t kinds = KindCount(available);
    if (available.size() < static_cast<std::size_t>(kChoresPerDay)) {
        engine::log::Error("The chores catalogue holds {} chores but a day needs {}; the day gets {}", available.size(),
                           kChoresPerDay, available.size());
    } else if (kinds < static_cast<std::size_t>(kChoresPerDay)) {
        engine::log::Error(
            "The chores catalogue holds chores of {} kinds but a day needs {} different ones; the day gets {}", kinds,
            kChoresPerDay, kinds);
    }
    return !available.empty();
}

void DailyChoresPopup::GenerateChores() {
    std::vector<DailyChore> available;
    if (!StartNewSet(available)) return;
    DailyChoresSaveContainer& container = playerSave()->dailyChoresContainer;
    // Passed from the catalogue, not from the working copy, whose elements AddChore erases.
    AddChore(available, container, dailyChoresSo->chores.front());
    // Starts at 1 because the first chore is already in, and stops early when no kind is left to
    // draw.
    for (int i = 1; i < kChoresPerDay && !available.empty(); ++i) {
        const int index = engine::Random::Range(0, static_cast<int>(available.size()));
        // The temporary copy keeps the argument valid while AddChore erases the drawn element from
        // the same vector.
        AddChore(available, container, DailyChore(available[static_cast<std::size_t>(index)]));
    }
    playerSave()->SavePlayer();
}

void DailyChoresPopup::GenerateTestChores() {
    std::vector<DailyChore> available;
    if (!StartNewSet(available)) return;
    DailyChoresSaveContainer& container = playerSave()->dailyChoresContainer;
    AddChore(available, container, dailyChoresSo->chores.front());
    for (DailyChoresTypes kind :
         {DailyChoresTypes::CollectFlags, DailyChoresTypes::Drift, DailyChoresTypes::TotalAirborne}) {
        // A kind missing from the catalogue is logged and skipped, so the test set can come out
        // shorter.
        if (const DailyChore* chore = dailyChoresSo->Find(kind)) {
            AddChore(available, container, *chore);
        } else {
            engine::log::Error("The chores catalogue has no chore of kind {} for the test set", ChoreKindName(kind));
        }
    }
    UpdateButtons();
    playerSave()->SavePlayer();
}

void DailyChoresPopup::AddChore(std::vector<DailyChore>& availableChores, DailyChoresSaveContainer& container,
                                const DailyChore& selectedChore) {
    // Taken by value, so the erase below compares against a kind that cannot change while elements
    // move.
    const DailyChoresTypes kind = selectedChore.choreType;
    DailyChoresSave save;
    save.choreType = selectedChore.choreType;
    save.targetValue = selectedChore.targetValue;
    container.chores.push_back(save);
    std::erase_if(availableChores, [kind](const DailyChore& c) { return c.choreType == kind; });
}

void DailyChoresPopup::UpdateButtons() {
    PlayerSave* profile = playerSave();
    if (!profile || !dailyChoresSo) return;
    auto& chores = profile->dailyChoresContainer.chores;
    if (chores.size() > choreButtons.size()) {
        engine::log::Error("The chores window has {} rows for {} chores; the extra chores are not shown",
                           choreButtons.size(), chores.size());
    }
    for (std::size_t k = 0; k < choreButtons.size(); ++k) {
        // An unset row is passed over without shifting the others: row k still belongs to chore k.
        if (!choreButtons[k]) continue;
        if (k < chores.size()) {
            choreButtons[k]->Init(chores[k], *this, *dailyChoresSo);
        } else {
            // Hides leftover rows, so a shorter set leaves no row of an earlier one on screen.
            choreButtons[k]->GetGameObject().SetActive(false);
        }
    }
}

void DailyChoresPopup::Claim(DailyChoresSave& target, const DailyChore& choreConfig) {
    PlayerSave* profile = playerSave();
    if (!profile) return;
    profile->SetTotalXp(profile->TotalXp() + choreConfig.xpPrize);
    profile->SetSoftMoney(profile->SoftMoney() + choreConfig.bpPrize);
    profile->SetHardMoney(profile->HardMoney() + choreConfig.dpPrize);
    profile->SetMints(profile->Mints() + choreConfig.mintsPrize);
    // Set before the save, so the prizes and the claimed mark are stored together; the redraw then
    // hides the row's claim button.
    target.isClaimed = true;
    profile->SavePlayer();
    UpdateButtons();
}

void DailyChoresPopup::OnChorePerformed(DailyChoresTypes) { UpdateButtons(); }

void DailyChoresPopup::OnDestroy() { performed.Reset(); }

bool DailyChoresPopup::IsAnotherDay(engine::Clock::Ticks generated, engine::Clock::Ticks now) {
    // Compares whole dates, not elapsed time: 23:59 and 00:01 UTC are two minutes apart yet count
    // as different days.
    return engine::Clock::StartOfDay(generated) != engine::Clock::StartOfDay(now);
}

}  // namespace baton
