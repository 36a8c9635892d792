#pragma once
/// DailyChoresPopup: the daily chores window of the menu (window id DailyChores).
///
/// Every day the player gets a set of chores drawn from the chore catalogue and kept in the
/// profile's dailyChoresContainer: the first catalogue chore plus three more drawn at random.
/// A day holds at most one chore of each kind: progress is reported per kind and the race HUD
/// follows one chore per kind, so a second chore of a kind would show as a twin row and lose the
/// race progress past its sibling's target. The catalogue may hold several chores of a kind (of
/// different targets); drawing one takes all of its kind out of the draw. Progress arrives
/// through the static ChorePerformed (from anywhere in the game, also outside the menu); a
/// completed chore is claimed once for its prizes.
///
/// The set is renewed when the window is initialised on another UTC calendar date than the one
/// the set was generated on (the whole date counts, so a fresh profile on 1 January and a player
/// back on the same day a year later both get a new set). Rows (ChoreButton) and the catalogue
/// are scene data; the profile is PlayerSave::Instance(). A catalogue with fewer than four
/// chores or fewer than four kinds, or fewer rows than chores, is logged and the day gets what
/// fits.
#include <vector>

#include "data/DailyChoresTypes.h"
#include "menus/framework/Window.h"
#include "platform/core/Clock.h"
#include "platform/core/Event.h"
#include "platform/core/Subscription.h"

namespace engine::ui {
class Button;
}

namespace baton {

class ChoreButton;
class DailyChoresSO;
class DailyChoresSave;
class DailyChoresSaveContainer;
class PlayerSave;
struct DailyChore;

class DailyChoresPopup : public Window {
public:
    /// Chores in a day's set.
    static constexpr int kChoresPerDay = 4;

    /// Opens this window (without history) from the menu; optional.
    engine::ui::Button* openButton = nullptr;
    /// Developer button that makes a test set; optional.
    engine::ui::Button* generateTestChoresButton = nullptr;
    /// The chore catalogue (scene data).
    const DailyChoresSO* dailyChoresSo = nullptr;
    /// One row per chore of the day, in order.
    std::vector<ChoreButton*> choreButtons;

    /// Raised with the kind after every reported progress (the window redraws its rows).
    static inline engine::Event<DailyChoresTypes> EOnChorePerformed;

    /// The one entry point for chore progress outside a race: adds `amaunt` to every unclaimed
    /// chore of today's set of that kind (no upper bound), saves the profile, raises
    /// EOnChorePerformed and passes the report on to the sale popup's chores
    /// (SalePopupWindow::ChorePerformed), which need no sale popup in the scene.
    static void ChorePerformed(DailyChoresTypes choresT, int amaunt);

    /// The base Init; wires the buttons, renews the set on a new day, draws the rows and listens
    /// to EOnChorePerformed.
    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    /// A fresh set dated now: the first catalogue chore and three random others of other kinds;
    /// saved.
    void GenerateChores();
    /// A developer set: the first catalogue chore, then the first chores of kinds CollectFlags,
    /// Drift and TotalAirborne; rows redrawn and saved.
    void GenerateTestChores();
    /// Appends a fresh save of `selectedChore` and takes every chore of its kind out of
    /// `availableChores`.
    static void AddChore(std::vector<DailyChore>& availableChores, DailyChoresSaveContainer& container,
                         const DailyChore& selectedChore);
    /// Binds row k to chore k of today's set.
    void UpdateButtons();
    /// Grants the chore's prizes, marks it claimed, saves and redraws the rows.
    void Claim(DailyChoresSave& target, const DailyChore& choreConfig);
    /// Handler of EOnChorePerformed: redraws the rows.
    void OnChorePerformed(DailyChoresTypes type);

    /// The current profile (PlayerSave::Instance()), or nullptr before the first load.
    static PlayerSave* playerSave();

    void OnDestroy() override;

private:
    /// Whether `generated` and `now` fall on different UTC calendar dates.
    static bool IsAnotherDay(engine::Clock::Ticks generated, engine::Clock::Ticks now);
    /// Starts a fresh, dated container and returns the catalogue's chores to draw from; logs
    /// and returns nothing when there is no profile or no catalogue.
    bool StartNewSet(std::vector<DailyChore>& available);

    engine::Subscription openClick;
    engine::Subscription testClick;
    engine::Subscription performed;
};

}  // namespace baton
