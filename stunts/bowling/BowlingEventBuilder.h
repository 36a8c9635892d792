#pragma once
/// Builds the bowling event from the "event" object of a stunt track file:
///   {"kind": "Bowling",
///    "pins": [[x, y, z], ...],                       where each pin stands (its foot), world metres
///    "pin": {"height": 1.6, "width": 0.45, "mass": 5},   optional, metres and kg
///    "cameraLerpDelay": 3, "cameraLerpSpeed": 1}     optional, see TargetEventBuilder.h
/// The pins stand upright on whatever the layout puts under them (the lane is a block of the
/// stunt section) and are the templates of every round's pins. A file without pins is refused.
#include "stunts/targets/TargetEventBuilder.h"

namespace baton {

class BowlingEventBuilder : public TargetEventBuilder {
public:
    StuntPointsController* Build(const StuntEventContext& context, const TrackJsonReader& event) override;
};

}  // namespace baton
