#include "race/LobbyMode.h"

#include "data/DailyChoresTypes.h"
#include "data/GameState.h"
#include "data/PlayerSave.h"
#include "data/PrefsHelper.h"
#include "live/DailyChoresPopup.h"
#include "menus/ValueDisplay.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/Clock.h"
#include "vehicles/audio/MusicController.h"

namespace baton {

std::shared_ptr<PlayerSave> LobbyMode::Player() const { return PlayerSave::Instance(); }

std::string LobbyMode::GenerateRandomPlayerId() {
    std::string ticks = std::to_string(engine::Clock::UtcNowTicks());
    return ticks.size() <= 5 ? ticks : ticks.substr(ticks.size() - 5);
}

void LobbyMode::Start() {
    GameState::gameState = GameState::State::Lobby;
    PlayerSave::LoadPlayer();
    auto player = Player();
    if (windowManager) windowManager->Init({});
    for (ValueDisplay* d : valueDisplays) {
        if (d) d->Init();
    }
    if (player && player->name.empty()) player->name = "Player" + GenerateRandomPlayerId();
    // The login chore below already saves the new name, so a player who quits before choosing
    // a car comes back named but carless: they get the first-car choice again, not an empty lobby.
    if (player && player->cars.empty()) {
        if (windowManager) windowManager->Open(WindowID::FirstCarSelection, false);
    } else if (windowManager) {
        windowManager->Open(WindowID::Lobby, true);
    }
    if (popupWindowManager) popupWindowManager->Init({});
    DailyChoresPopup::ChorePerformed(DailyChoresTypes::Login, 1);
    if (MusicController* music = MusicController::Instance()) music->PlayNextMenu();
}

namespace {

// Every test command changes the profile through its properties (so the
// displays follow) and stores it at once.
void ChangeAndSave(const std::shared_ptr<PlayerSave>& p, void (*change)(PlayerSave&)) {
    if (!p) return;
    change(*p);
    p->SavePlayer();
}

}  // namespace

void LobbyMode::GetTestMoney() {
    ChangeAndSave(Player(), [](PlayerSave& p) { p.SetSoftMoney(500000000); });
}

void LobbyMode::GetTestHardMoney() {
    ChangeAndSave(Player(), [](PlayerSave& p) { p.SetHardMoney(p.HardMoney() + 1000); });
}

void LobbyMode::GetTestMints() {
    ChangeAndSave(Player(), [](PlayerSave& p) { p.SetMints(p.Mints() + 5000); });
}

void LobbyMode::AddTestXp() {
    ChangeAndSave(Player(), [](PlayerSave& p) { p.SetTotalXp(p.TotalXp() + 500); });
}

void LobbyMode::ResetSave() { PrefsHelper::DeleteAll(); }

}  // namespace baton
