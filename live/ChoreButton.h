#pragma once
/// ChoreButton: one row of the daily chores window: the chore's name, its description with the
/// progress, its four prize counters, a "complete" panel and the claim button.
///
/// The row is bound to a chore of the profile by Init (called again whenever the window redraws
/// its rows); the chore, the catalogue and the popup outlive the binding. Widgets are scene data.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Subscription.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace engine

namespace baton {

class DailyChoresPopup;
class DailyChoresSO;
class DailyChoresSave;
class DailyPrizeCount;
struct DailyChore;

class ChoreButton : public engine::Component {
public:
    engine::ui::Button* claimButton = nullptr;
    engine::ui::Label* nameText = nullptr;
    engine::ui::Label* descriptionText = nullptr;
    engine::GameObject* completePanel = nullptr;
    DailyPrizeCount* xpPrizeCount = nullptr;
    DailyPrizeCount* bpPrizeCount = nullptr;
    DailyPrizeCount* mintsPrizeCount = nullptr;
    DailyPrizeCount* dpPrizeCount = nullptr;
    /// The row's own button (scene data; the row reacts through the claim button).
    engine::ui::Button* button = nullptr;

    /// The bound chore of the profile.
    DailyChoresSave* chore = nullptr;
    const DailyChoresSO* dailyChoresSo = nullptr;
    DailyChoresPopup* choresPopup = nullptr;
    /// The catalogue entry the chore was drawn from (see ConfigOf).
    const DailyChore* choreConfig = nullptr;

    /// Binds the row to `chore` and draws it. A kind without a catalogue entry cannot be shown:
    /// it is logged and the row is hidden. Returns whether the row is shown.
    bool Init(DailyChoresSave& target, DailyChoresPopup& popup, const DailyChoresSO& so);
    /// Claims the bound chore through the popup.
    void OnClaimClick();

    /// The catalogue entry a saved chore was drawn from: the first chore of its kind with the
    /// same target (the catalogue may hold several chores of a kind, each with its own target,
    /// text and prizes), else the first chore of its kind; nullptr when the kind has none.
    static const DailyChore* ConfigOf(const DailyChoresSO& so, const DailyChoresSave& save);
    /// The description with every "[count]" replaced by "<b>value/target</b>", or by nothing
    /// when the target is 0 or less.
    static std::string Describe(const DailyChore& config, const DailyChoresSave& save);

private:
    void DrawPrizes(bool claimable);

    engine::Subscription claimClick;
};

}  // namespace baton
