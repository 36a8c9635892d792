#pragma once
/// Builds the long jump from the "event" object of a stunt track file:
///   {"kind": "LongJump", "platformStart": {"position": [x, y, z], "yaw": 0},
///    "landing": {"length": 200, "width": 40, "markEvery": 10}}
/// platformStart is the origin and direction of the measurement; the optional landing field is
/// a flat ground on the car's landing layer in front of it, painted with a line every markEvery
/// metres of distance (every fifth line wider).
#include "stunts/session/StuntEventBuilder.h"

namespace baton {

class LongJumpEventBuilder : public StuntEventBuilder {
public:
    StuntPointsController* Build(const StuntEventContext& context, const TrackJsonReader& event) override;
};

}  // namespace baton
