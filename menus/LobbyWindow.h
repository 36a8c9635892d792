#pragma once
// The lobby: the player's equipped car turning on its stand, the player's name
// and the buttons to every menu area. A button whose window this scene does not
// have is hidden.

#include <vector>

#include "menus/DisplayCarModule.h"
#include "menus/framework/Window.h"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace baton {

class LobbyWindow : public Window {
public:
    DisplayCarModule displayCarModule;
    engine::ui::Button* garageButton = nullptr;
    engine::ui::Button* carShopButton = nullptr;
    engine::ui::Button* partsUpgradeButton = nullptr;
    engine::ui::Button* gatchaButton = nullptr;
    engine::ui::Button* playerNameButton = nullptr;
    engine::ui::Button* mapButton = nullptr;
    engine::ui::Button* settingsButton = nullptr;
    engine::ui::Label* playerNameText = nullptr;

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    void Open() override;
    void Close() override;

private:
    std::vector<engine::Subscription> clicks_;
};

}  // namespace baton
