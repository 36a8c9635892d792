#pragma once
/// CatGameSettingsWindow: the game tab: control-type options (button i stands for ControlType i:
/// Arrows, SteeringWheel, Gyroscope) and speed-unit options (button 0 km/h, button 1 mp/h). Each
/// option button carries a SelectionSpriteSwap that marks the choice in force. Every choice is
/// written to the profile and saved at once.
#include <functional>
#include <vector>

#include "menus/framework/Window.h"
#include "platform/core/Subscription.h"

namespace engine::ui {
class Button;
}

namespace baton {

class CatGameSettingsWindow : public Window {
public:
    /// Button i stands for ControlType i.
    std::vector<engine::ui::Button*> inputModeOptionsButtons;
    /// Button 0 stands for km/h, button 1 for mp/h.
    std::vector<engine::ui::Button*> speedModeOptionsButtons;

    /// The base Init; wires and marks the control-type buttons, then the speed-unit buttons.
    void Init(WindowManager& wm, const WindowParams& paramsList) override;

    /// Stores ControlType `optionIndex` in the profile (raising its control-type event) and saves.
    void ApplyControlType(int optionIndex);
    /// Stores mph (`optionIndex` 1) or km/h in the profile and saves; no event is raised.
    void ApplySpeedMode(int optionIndex);
    /// Marks the control-type button of the profile's control type.
    void UpdateSelectedInputMode();
    /// Marks the speed-unit button of the profile's unit.
    void UpdateSelectedSpeedMode();

private:
    /// Wires each button of `group` to `apply(i)` followed by `mark()`, and initialises its swap.
    void WireGroup(const std::vector<engine::ui::Button*>& group, std::function<void(int)> apply,
                   std::function<void()> mark);
    /// Marks button i of `group` exactly when i is `selected`.
    static void MarkSelected(const std::vector<engine::ui::Button*>& group, int selected);

    std::vector<engine::Subscription> clicks;
};

}  // namespace baton
