#pragma once
/// Builds the stunt scene's results window and the manager that opens it, in code, as a designer
/// would lay them out on the 1280x720 reference canvas: the total, the two multipliers, the two
/// rewards, the player's money and XP, one row per round and the way back to the lobby.
///
/// Widget paths below `parent`:
///   StuntResults/Panel/{Total,MoneyMtl,XpMtl,RewardSoft,RewardXp,Money,Xp,Exit},
///   StuntResults/Panel/Rounds/Row/{Round,Score}
namespace engine::ui {
class Widget;
}

namespace baton {

class StuntResultsWindow;
class WindowManager;

struct StuntWindows {
    WindowManager* manager = nullptr;
    StuntResultsWindow* results = nullptr;
};

/// The window under `parent`, registered as WindowID::StuntResults in a manager on an object
/// "StuntWindows" of the same scene.
StuntWindows BuildStuntWindows(engine::ui::Widget& parent);

}  // namespace baton
