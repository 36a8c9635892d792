#pragma once
/// The line a bot drives: the road's centre line moved toward the inside of every bend, most at
/// its apex and eased in and out along the road, so a bend is taken wider and faster than on
/// the centre. Straights stay on the centre. The shift never passes `maxShift` metres, which
/// keeps the line well inside the narrowest road of the content.
#include <vector>

#include <glm/vec3.hpp>

#include "race/track/TrackPath.h"

namespace baton {

/// Metres a racing line leaves the centre at most: a 12 m road less a car's width and room.
inline constexpr float kRacingLineShift = 2.5f;

/// The racing line of a centre line sampled about every 2 m (a loop when `closed`).
TrackPath RacingLineOf(const std::vector<glm::vec3>& centre, bool closed, float maxShift = kRacingLineShift);

}  // namespace baton
