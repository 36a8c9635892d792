#pragma once
/// MapSelectStandardWindow: the choice of an online race's track, and the matchmaking.
///
/// While open the window is connected to the room service: opening registers the network
/// session and connects; the start button is interactable while the client is in the service's
/// lobby and a track is chosen (checked every frame). Start joins a random open room of the
/// chosen track (or creates one), the master client publishes the room's additional cars, and
/// every client publishes its player properties "SelCarSave", "Ready" = false, "Name" and
/// "Level". A joining client enters the track 0.5 s later; the master holds the room open for
/// people until the fill wait has passed (at least 5 s; when the room fills sooner it goes after
/// those 5 s), then, with seats still free, asks for bots (BotFill) and waits a moment for them
/// to arrive; then it closes the room and enters. The waiting popup shows the players in the room and the
/// progress, and its button cancels the search: the room is left (also one a pending join
/// lands in later), and start is interactable again once the client is back in the lobby.
/// Closing the window leaves the room, disconnects and stops everything; loading the track
/// keeps the connection for the race.
///
/// Times are seconds of scaled game time. The catalogues must outlive the window.
#include <functional>
#include <memory>
#include <string>

#include "menus/framework/ModalWindowBinary.h"
#include "platform/core/Routine.h"
#include "race/NetStandardMode.h"
#include "race/choice/MapSelectWindow.h"
#include "race/choice/SearchProgress.h"
#include "race/fleet/BotFill.h"

namespace baton {

struct CarSave;

class MapSelectStandardWindow : public MapSelectWindow {
public:
    /// A joining client enters the track this long after publishing its properties.
    static constexpr double kJoinerEnterDelay = 0.5;
    /// The master holds the room open this long after publishing before closing it.
    static constexpr double kMasterHoldSeconds = 5.0;

    /// The network session; never null. On the process-wide client unless replaced before Init.
    std::unique_ptr<NetStandardMode> netStandardMode = std::make_unique<NetStandardMode>();
    /// Shown while the room fills; its text is the number of players in the room and its
    /// confirm button cancels the search.
    ModalWindowBinary waitForPlayersPopup;
    /// The bar and status line inside the popup.
    SearchProgress progress;
    /// What the window waits for before start can be pressed; optional.
    engine::ui::Label* statusText = nullptr;
    const MapConfigsSO* mapConfigsSo = nullptr;
    const CarConfigSO* carConfigSo = nullptr;
    /// When the master stops holding the room open (game time).
    double enterTime = 0.0;
    /// When the master asks for bots, how many, and how long it waits for them.
    BotFillSettings botFill;

    /// The base Init; wires the popup (always confirmable, text = players in the room) and the
    /// start button.
    void Init(WindowManager& wm, const WindowParams& paramsList) override;
    /// The base Open (start is disabled: no track is chosen); registers the session and connects.
    void Open() override;
    /// The base Close; leaves the room, disconnects, unregisters and stops every routine.
    void Close() override;
    /// Keeps the start button's state true to the service's.
    void Update() override;
    void OnDestroy() override;

    /// Start: runs the matchmaking and opens the popup. Refused (logged) when the chosen
    /// track has no scene or the profile has no selected car.
    void OnStartClick();
    /// Stops the matchmaking and leaves the room it joined or is about to join.
    void CancelSearch();

protected:
    /// In the service's lobby with a track chosen.
    bool CanStart() const override;

private:
    engine::Routine ConnectRoutine();
    engine::Routine EnterRoutine();
    engine::Routine WaitForRoom();
    engine::Routine HoldAsMaster();
    /// Fills the progress bar until game time `until` (a wait of `seconds` in all), or until
    /// `done` holds, and shows `status`, whose "{}" is the whole seconds left.
    engine::Routine HoldUntil(double until, double seconds, const char* status, std::function<bool()> done = {});
    engine::Routine LeaveCancelledRoom();
    /// The four player properties, one call each: the selected car's record, not ready, name, level.
    void PublishPlayer(const CarSave& car);
    /// The profile's selected car, or nullptr (logged).
    const CarSave* SelectedCar() const;
    void EnterTrack();
    void SetStatus(const std::string& text);

    engine::RoutineHandle connectRoutine;
    engine::RoutineHandle enterRoutine;
    engine::RoutineHandle leaveRoutine;
    engine::Subscription startClick;
};

}  // namespace baton
