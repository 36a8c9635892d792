#pragma once
/// RaceChoreDisplay: the race HUD's view of one race-related chore (flags, airborne, drift): it
/// buffers the progress made in this race and passes it to the profile at most once, when the
/// target is reached or when the race is left. A plain record inside ChoresRaceController; the
/// kind and widgets are designer-set, the panel and label belong to the scene.
#include "data/DailyChoresTypes.h"

namespace engine {
class GameObject;
namespace ui {
class Label;
}
}  // namespace engine

namespace baton {

class DailyChoresSave;

struct RaceChoreDisplay {
    /// Kind this display follows.
    DailyChoresTypes type = DailyChoresTypes::CollectFlags;
    /// HUD panel, hidden until the first report.
    engine::GameObject* panel = nullptr;
    /// Progress text "cur/target".
    engine::ui::Label* valTxt = nullptr;
    /// Target of the chore.
    int tarVal = 0;
    /// Progress so far, including this race.
    int curVal = 0;
    /// Progress when the race began.
    int startVal = 0;
    /// Still collecting in this race.
    bool isActive = true;

    /// Follows `chore`: hides the panel and takes its target and present value.
    void Init(const DailyChoresSave& chore);
    /// No chore of this kind today: hides the panel and stops collecting.
    void Deactivate();
    /// A report of `kind` worth `v`: an active display of that kind shows and adds it; reaching
    /// the target stores this race's progress and hides the panel.
    void UpdateOnPerform(DailyChoresTypes kind, int v);
    /// Leaving the race: an active display stores this race's progress and stops collecting.
    void Save();

private:
    void SetPanelVisible(bool visible) const;
    void Store();
};

}  // namespace baton
