#pragma once
// The first-car choice of a new player: steps through the offered cars with
// next/previous, and gives the chosen one to the player.

#include <string>
#include <vector>

#include "menus/CarSelectWindow.h"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace baton {

class NameConfigSO;

class FirstCarSelectionWindow : public CarSelectWindow {
public:
    engine::ui::Button* selectButton = nullptr;
    engine::ui::Button* nextButton = nullptr;
    engine::ui::Button* previousButton = nullptr;
    /// The cars offered (designer data); empty offers the whole catalogue.
    std::vector<std::string> positiveIDsFilter;
    int currentIndex = 0;
    /// Shows the display name of the car on the stand; optional (with nameConfigSo).
    engine::ui::Label* carNameText = nullptr;
    const NameConfigSO* nameConfigSo = nullptr;

    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    void Open() override;
    void OnSelect(const std::string& id) override;
    /// Moves to the next or previous offered car, wrapping round (catalogue order).
    void ChangeSelection(bool forward);
    /// Gives the car to the player (once), equips it, saves, opens the lobby.
    void ApplySelectedCar();

private:
    std::vector<engine::Subscription> clicks_;
};

}  // namespace baton
