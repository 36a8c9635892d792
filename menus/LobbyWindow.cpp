/*
 * Connects the lobby's buttons to their windows and shows the equipped car and the player's name.
 * Init decides once which buttons are visible and subscribes only those; Open reads the profile
 * anew each time, and Close releases the car shown.
 */
#include "menus/LobbyWindow.h"

#include <algorithm>

#include "data/PlayerSave.h"
#include "menus/framework/WindowManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace baton {

void LobbyWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    Window::Init(wm, paramsList);
    // Pairs each button with the window it opens; a further menu button needs only a row here.
    const std::pair<engine::ui::Button*, WindowID> targets[] = {{garageButton, WindowID::Garage},
                                                                {carShopButton, WindowID::CarShop},
                                                                {partsUpgradeButton, WindowID::PartsUpgrade},
                                                                {gatchaButton, WindowID::GachaMain},
                                                                {playerNameButton, WindowID::PlayerNameEnterLobby},
                                                                {mapButton, WindowID::RaceMode},
                                                                {settingsButton, WindowID::Settings}};
    for (const auto& [button, id] : targets) {
        if (button == nullptr) continue;
        bool exists = wm.windows.ContainsKey(id);
        button->SetActive(exists);
        if (exists) {
            // The lambda keeps its own copy of id, because the table is gone once Init returns.
            // The subscription is stored in clicks_ so that it lasts beyond this loop.
            clicks_.push_back(button->OnClick.Subscribe([this, id = id] { windowManager->Open(id, true); }));
        }
    }
}

void LobbyWindow::Open() {
    Window::Open();
    auto player = PlayerSave::Instance();
    if (!player) return;
    auto car = std::find_if(player->cars.begin(), player->cars.end(),
                            [&](const CarSave& c) { return c.id == player->SelectedCarId(); });
    // If no owned car has the selected id, no car is shown, but the name is still set.
    if (car != player->cars.end()) displayCarModule.ShowCar(*car, nullptr);
    if (playerNameText) playerNameText->SetText(player->name);
}

void LobbyWindow::Close() {
    Window::Close();
    displayCarModule.Release();
}

}  // namespace baton
