#pragma once
// FNV-1a: a hash that stays the same across builds, runs and platforms (unlike
// std::hash), for values that are stored or that several machines must agree on.

#include <cstdint>
#include <string_view>

namespace engine {

inline std::uint64_t StableHash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

}  // namespace engine
