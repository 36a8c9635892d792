#pragma once
/// Builds the daily chores window in code, as a designer would place it: a centred panel with a
/// title, a close button and four chore rows, each with its name, description, "complete" mark,
/// four prize counters and a claim button. The menu scene registers it in its popup manager.
///
/// Widget paths below the object named "DailyChores" (created under `parent`):
///   Panel/Close, Panel/Rows/Chore{0..3}/{Name,Description,Complete,Xp,Money,Mints,Dp,Claim},
///   each prize counter with Count; "Open" beside the panel is the window's open button.
namespace engine::ui {
class Widget;
}

namespace baton {

class DailyChoresPopup;
class DailyChoresSO;

/// The chores window under `parent` over the catalogue `so` (which must outlive it), not yet
/// registered or initialised. Owned by the scene.
DailyChoresPopup& BuildDailyChoresPopup(engine::ui::Widget& parent, const DailyChoresSO& so);

}  // namespace baton
