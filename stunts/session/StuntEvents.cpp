/*
 * Ties each event kind to the class that builds it; a track file's kind must match one of these
 * strings exactly, case included, to be found.
 */
#include "stunts/bowling/BowlingEventBuilder.h"
#include "stunts/darts/DartsEventBuilder.h"
#include "stunts/longjump/LongJumpEventBuilder.h"
#include "stunts/session/StuntEventBuilder.h"

namespace baton {

// One line per event of the game.
void RegisterStuntEvents(StuntEventRegistry& registry) {
    registry.Register("LongJump", std::make_unique<LongJumpEventBuilder>());
    registry.Register("Bowling", std::make_unique<BowlingEventBuilder>());
    registry.Register("Darts", std::make_unique<DartsEventBuilder>());
}

}  // namespace baton
