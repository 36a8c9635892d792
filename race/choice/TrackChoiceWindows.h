#pragma once
/// Builds the race-mode window and the three track-choice windows of the menu scene in code, as
/// a designer would lay them out on the menu's 1280x720 reference canvas, with the tracks each
/// window offers and which of them are unlocked by default. Widget paths (below the canvas):
///   RaceMode/Panel/{Back,Standard,Arcade,Stunt}
///   MapSelectStandard/Panel/{Back,Status,Start,Tracks/<MapId>/{Icon,Name,Info,Lock,Condition,Selected}}
///   MapSelectStandard/WaitPopup/Dialog/{Players,Status,Bar/Fill,Cancel}   (the same for MapSelectArcade)
///   MapSelectStunt/Panel/{Back,Start,Tracks/<MapId>/...}
///   and, on a canvas of its own drawn over everything: TrackLoading/Overlay/{Title,Bar/Fill,Percent}
#include "menus/framework/WindowManager.h"

namespace engine::ui {
class Canvas;
}

namespace baton {

class ContentCatalogues;
class MapSelectArcadeWindow;
class MapSelectStandardWindow;
class MapSelectStuntWindow;
class RaceModeWindow;

struct TrackChoiceWindows {
    RaceModeWindow* raceMode = nullptr;
    MapSelectStandardWindow* standard = nullptr;
    MapSelectArcadeWindow* arcade = nullptr;
    MapSelectStuntWindow* stunt = nullptr;
};

/// The four windows under `canvas`, not yet registered or initialised; the online ones use the
/// process-wide room-service client. Owned by the scene; `catalogues` must outlive it.
TrackChoiceWindows BuildTrackChoiceWindows(engine::ui::Canvas& canvas, const ContentCatalogues& catalogues);

/// Registers them in `manager` under RaceMode, MapSelectStandard, MapSelectArcade and MapSelectStunt.
void RegisterTrackChoiceWindows(WindowManager& manager, const TrackChoiceWindows& windows);

}  // namespace baton
