#pragma once
/// The local player's relay: which kind of line he must cross next, how many legs he has done,
/// where his next vehicle appears and how long each leg took. A crossing of the expected kind
/// counts; any other is ignored. The map's car-switch mode decides where the next vehicle
/// starts and which line comes next:
///   Teleport  back at the player's spawn point, always towards a Finish line;
///   ToWays    at the crossed line's spawn node, alternately towards Finish and Start;
///   Airplane  alternately car and airplane: after a Finish line at its spawn node (the
///             airplane flies back), after a Start line at the player's spawn point.
/// At a line's spawn node every player has a place of his own (by his room slot: three abreast,
/// the first on the node, each further three a row on), so two players changing vehicles there
/// at the same moment do not drop one vehicle onto the other.
/// Times are seconds on the scene clock.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "data/MapConfig.h"
#include "vehicles/track/FinishMode.h"

namespace baton {

/// A position and rotation in the world (metres).
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// What one line crossing did.
struct LegCrossing {
    enum class Outcome {
        Ignored,      ///< not the expected kind of line, or the relay is over
        NextVehicle,  ///< a leg is done: the player goes on in vehicle number `leg` of the list
        Finished,     ///< the last leg is done
    };
    Outcome outcome = Outcome::Ignored;
    /// Legs done before this crossing (k); the next vehicle is the room's extra vehicle k.
    int leg = 0;
    /// Where the next vehicle appears and where the local car is put back on a reset.
    Pose resetPoint;
    /// Seconds since the previous counted crossing (or since the race scene was loaded).
    float lapTime = 0.0f;
};

class RelayLegs {
public:
    /// Places abreast at a spawn node; across the road between them and along it between
    /// rows, metres (three cars abreast fit the narrowest road, 11 m).
    static constexpr int kLanesAbreast = 3;
    static constexpr float kLaneSpacing = 2.6f;
    static constexpr float kRowSpacing = 7.0f;

    /// `totalLegs` = the map's TotalLapsCount; `spawn` = the player's start node;
    /// `startTime` = when the race scene was loaded; `slot` = the player's place in the room.
    RelayLegs(CarSwitchMode mode, int totalLegs, const Pose& spawn, double startTime, int slot = 0);

    /// A line of kind `mode` was crossed at `now`; `lineSpawn` is its spawn node.
    LegCrossing Cross(FinishMode mode, const Pose& lineSpawn, double now);

    FinishMode Expected() const { return expected; }
    /// Counted crossings so far, from 0.
    int LocalLap() const { return legsDone; }
    int TotalLegs() const { return totalLegs; }
    bool Finished() const { return legsDone >= totalLegs; }
    const Pose& Spawn() const { return spawn; }
    /// Where this player's vehicle appears at a line's spawn node `node`.
    Pose InLane(const Pose& node) const;

private:
    CarSwitchMode mode;
    int totalLegs;
    Pose spawn;
    double lastCrossing;
    FinishMode expected = FinishMode::Finish;
    int legsDone = 0;
    int slot = 0;
};

}  // namespace baton
