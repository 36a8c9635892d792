#pragma once
/// Builds the race scene's window manager with the race-finish and results windows in code, as
/// a designer would lay them out on the 1280x720 reference canvas. The manager is initialised
/// by the race session once the race is set up (with the session as its only parameter).
///
/// Widget paths below `parent`:
///   RaceFinish/Panel/{Title,Xp,Money,Next}
///   RaceResults/Panel/{Map,Place,Xp,Money,TotalXp,TotalMoney,List/Content/Row/{Place,Name,Level},Exit}
namespace engine::ui {
class Widget;
}

namespace baton {

class PlLvlSpritesConfigSO;
class RaceFinishWindow;
class RaceResultsWindow;
class WindowManager;

struct RaceWindows {
    WindowManager* manager = nullptr;
    RaceFinishWindow* finish = nullptr;
    RaceResultsWindow* results = nullptr;
};

/// The windows under `parent` and their manager on an object "RaceWindows" of the same scene.
/// `levelSprites` (may be null) dresses the level badges of the rows; it must outlive the scene.
RaceWindows BuildRaceWindows(engine::ui::Widget& parent, const PlLvlSpritesConfigSO* levelSprites);

}  // namespace baton
