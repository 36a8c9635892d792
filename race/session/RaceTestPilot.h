#pragma once
/// Plays the race end of a test client or a bot by itself: once the local player has finished it
/// clicks through the finish window, waits on the results until every player in the ranking has
/// finished or left the room, logs the finishing order ("Finishing order: <user id>,...") and
/// leaves the race; when the menu has taken over, it ends the program. Losing the connection to
/// the room service, or the race scene, before that ends the program as failed (exit code 1)
/// at once: such a race can never be played to its end. While the
/// client only waits on the others (for the room, their readiness, their finish) each frame
/// sleeps a moment instead of spinning. It can also freeze the program in the countdown or after
/// the first counted crossing, for a test to kill it there.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace baton {

class StandardNetGame;

class RaceTestPilot : public engine::Component {
public:
    /// Where to freeze: "" never, "countdown" or "lap".
    std::string freezeAt;
    engine::Handle<StandardNetGame> session;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Every record finished or belonging to a player no longer in the room.
    static bool RankingIsFinal(const StandardNetGame& race);
    /// Whether the race is in a phase in which only the other clients can move it on.
    static bool WaitsOnOthers(const StandardNetGame& race);

private:
    engine::Routine Pilot();
    void FreezeWhenDue(const StandardNetGame& race) const;
    void FailWhenCutOff(const StandardNetGame& race);
    void LogOrder(const StandardNetGame& race) const;

    bool exited = false;
    bool joined = false;  // seen in the race's room, connected, since the connection was last lost
};

}  // namespace baton
