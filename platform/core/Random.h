#pragma once
// The engine's shared random source (64-bit Mersenne Twister). Seeded from the
// operating system at start; tests call Seed for reproducible runs. The same
// seed gives the same sequence on every machine (no library distributions are
// used). Main thread only.

#include <cstdint>

namespace engine {

class Random {
public:
    /// Restarts the sequence from `seed`.
    static void Seed(std::uint64_t seed);
    /// A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A uniform float in [minInclusive, maxInclusive] (the bounds may be given in either order).
    static float Range(float minInclusive, float maxInclusive);
    /// A uniform float in [0, 1].
    static float Value();
};

}  // namespace engine
