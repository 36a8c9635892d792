/*
 * Advances one player's relay a leg at a time: a crossing of the expected line yields the reset
 * point and lap time, then moves the expected line, clock and leg count on. The spawn offset
 * depends only on the node and the slot.
 */
#include "race/session/RelayLegs.h"

namespace baton {

namespace {

FinishMode Toggled(FinishMode mode) { return mode == FinishMode::Finish ? FinishMode::Start : FinishMode::Finish; }

}  // namespace

RelayLegs::RelayLegs(CarSwitchMode mode, int totalLegs, const Pose& spawn, double startTime, int slot)
    : mode(mode),
      totalLegs(totalLegs < 1 ? 1 : totalLegs),
      spawn(spawn),
      lastCrossing(startTime),
      slot(slot < 0 ? 0 : slot) {}

Pose RelayLegs::InLane(const Pose& node) const {
    // Slot 0 keeps the node itself; the others fill the lanes either side, row by row onwards.
    static constexpr float kLanes[kLanesAbreast] = {0.0f, 1.0f, -1.0f};
    // Slot 4 gets lane 4 % 3 = 1 and row 4 / 3 = 1: 2.6 m across and 7 m along, in the node's own
    // axes.
    const float across = kLanes[slot % kLanesAbreast] * kLaneSpacing;
    const float along = float(slot / kLanesAbreast) * kRowSpacing;
    Pose placed = node;
    placed.position += node.rotation * glm::vec3(across, 0.0f, along);
    return placed;
}

LegCrossing RelayLegs::Cross(FinishMode line, const Pose& lineSpawn, double now) {
    LegCrossing crossing;
    // An ignored crossing leaves the clock alone, so its time still counts towards the current
    // leg.
    if (Finished() || line != expected) return crossing;
    crossing.leg = legsDone;
    switch (mode) {
        case CarSwitchMode::Teleport:
            crossing.resetPoint = spawn;
            break;
        case CarSwitchMode::ToWays:
            crossing.resetPoint = InLane(lineSpawn);
            expected = Toggled(expected);
            break;
        case CarSwitchMode::Airplane:
            // Reads the line just crossed, so the toggle must come after it.
            crossing.resetPoint = expected == FinishMode::Finish ? InLane(lineSpawn) : spawn;
            expected = Toggled(expected);
            break;
    }
    crossing.lapTime = static_cast<float>(now - lastCrossing);
    lastCrossing = now;
    ++legsDone;
    crossing.outcome = Finished() ? LegCrossing::Outcome::Finished : LegCrossing::Outcome::NextVehicle;
    return crossing;
}

}  // namespace baton
