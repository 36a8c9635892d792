#pragma once
/// Build settings of the ads mediation service.
#include <string>

namespace engine {

struct AdsSettings {
    /// Name of the mediation platform, reported with every impression.
    std::string adPlatform = "local";
};

}  // namespace engine
