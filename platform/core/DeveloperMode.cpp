/*
 * Answers from the override when one is set, otherwise from the cached environment flag.
 */
#include "platform/core/DeveloperMode.h"

#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

std::optional<bool> override;

bool FromEnvironment() {
    static const bool enabled = [] {
        const char* flag = std::getenv("BATON_DEVELOPER");
        return flag != nullptr && std::string_view(flag) == "1";
    }();
    return enabled;
}

}  // namespace

// The argument is evaluated either way, so the first call reads the environment even under an
// override.
bool DeveloperMode() { return override.value_or(FromEnvironment()); }

void SetDeveloperMode(std::optional<bool> enabled) { override = enabled; }

}  // namespace engine
