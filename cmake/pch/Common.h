// Precompiled for every C++ target: the standard and third-party headers most files of the
// tree include, parsed once per target instead of once per file (see baton_precompile in
// cmake/Baton.cmake). Only headers that every target already links belong here.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
