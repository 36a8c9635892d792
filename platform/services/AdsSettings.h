#pragma once
/// Build settings of the ads mediation service.
#include <string>

#ifndef BATON_ADS_APP_KEY
/// The application key registered with the mediation service; a build can set its own.
#define BATON_ADS_APP_KEY "e40f7a2c8"
#endif

namespace engine {

struct AdsSettings {
    /// Name of the mediation platform, reported with every impression.
    std::string adPlatform = "local";
    /// The application key the game initialises the service with: 9 lowercase hexadecimal
    /// characters.
    std::string appKey = BATON_ADS_APP_KEY;
};

}  // namespace engine
