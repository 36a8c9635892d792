#pragma once
/// Builds the darts event from the "event" object of a stunt track file:
///   {"kind": "Darts",
///    "board": {"position": [x, y, z], "yaw": 0},   centre of the board's face, world metres; the
///                                                  face looks along the yaw (0: toward +z)
///    "pieces": [{"position": [x, y], "size": [w, h], "score": 10}, ...],
///                                                  metres right of and above the board's centre
///    "pieceDepth": 0.6, "pieceMass": 30,          optional, metres and kg
///    "frameFoot": -1,                             optional: world height the frame's posts stand
///                                                  on (by default they end at the board's foot)
///    "cameraLerpDelay": 3, "cameraLerpSpeed": 1}  optional, see TargetEventBuilder.h
/// Every piece hangs in the board as a dynamic body with gravity off, drawn in the colour of its
/// score's rank. Pieces whose edges meet (within 5 cm) ignore each other, and every piece ignores
/// the frame (two posts and a beam round the pieces), so only a strike sets a piece off. The
/// pieces are the templates of every round's board. A file without pieces is refused.
#include "stunts/targets/TargetEventBuilder.h"

namespace baton {

class DartsEventBuilder : public TargetEventBuilder {
public:
    StuntPointsController* Build(const StuntEventContext& context, const TrackJsonReader& event) override;
};

}  // namespace baton
