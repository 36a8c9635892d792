#pragma once
/// For the widget gallery and the chores tests: the daily chores window in a popup manager of
/// its own, with a developer button that reports one more start of the game.
namespace engine::ui {
class Widget;
}

namespace baton {

class DailyChoresSO;
class WindowManager;

/// A popup manager under `parent` holding the chores window, initialised (which generates the
/// day's chores when the profile has none for today) and opened, and a button "ChoresDemo/LogIn"
/// that reports one more Login. Needs a loaded profile; `so` must outlive the widgets.
WindowManager& BuildDailyChoresDemo(engine::ui::Widget& parent, const DailyChoresSO& so);

}  // namespace baton
