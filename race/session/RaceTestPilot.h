#pragma once
/// Plays the race end of a test client or a bot by itself: once the local player has finished it
/// clicks through the finish window, waits on the results until every player in the ranking has
/// finished or left the room, logs the finishing order ("Finishing order: <user id>,...") and
/// leaves the race; when the menu has taken over, it ends the program. It can also freeze the
/// program in the countdown or after the first counted crossing, for a test to kill it there.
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

private:
    engine::Routine Pilot();
    void FreezeWhenDue(const StandardNetGame& race) const;
    void LogOrder(const StandardNetGame& race) const;

    bool exited = false;
};

}  // namespace baton
