/*
 * Draws integers and floats from one function-local generator, created on first use and shared by
 * every call, so each draw moves the sequence on for all callers.
 */
#include "platform/core/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937_64& Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

}  // namespace

void Random::Seed(std::uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widening to 64 bits first keeps the subtraction from overflowing on ranges such as INT_MIN
    // to INT_MAX. Range(5, 8) has span 3, so a draw of 2^63 gives offset 1 and result 6.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps the 64-bit draw onto the span; the bias is below 2^-32.
    const auto offset = static_cast<std::uint64_t>((static_cast<unsigned __int128>(Engine()()) * span) >> 64);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(offset));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    constexpr std::uint64_t kSteps = (1u << 24) - 1;  // floats carry 24 significant bits
    return static_cast<float>(Engine()() >> 40) / static_cast<float>(kSteps);
}

}  // namespace engine
