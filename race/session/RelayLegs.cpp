#include "race/session/RelayLegs.h"

namespace baton {

namespace {

FinishMode Toggled(FinishMode mode) { return mode == FinishMode::Finish ? FinishMode::Start : FinishMode::Finish; }

}  // namespace

RelayLegs::RelayLegs(CarSwitchMode mode, int totalLegs, const Pose& spawn, double startTime)
    : mode(mode), totalLegs(totalLegs < 1 ? 1 : totalLegs), spawn(spawn), lastCrossing(startTime) {}

LegCrossing RelayLegs::Cross(FinishMode line, const Pose& lineSpawn, double now) {
    LegCrossing crossing;
    if (Finished() || line != expected) return crossing;
    crossing.leg = legsDone;
    switch (mode) {
        case CarSwitchMode::Teleport:
            crossing.resetPoint = spawn;
            break;
        case CarSwitchMode::ToWays:
            crossing.resetPoint = lineSpawn;
            expected = Toggled(expected);
            break;
        case CarSwitchMode::Airplane:
            crossing.resetPoint = expected == FinishMode::Finish ? lineSpawn : spawn;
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
