#pragma once
/// What the ads mediation service reports about one shown ad. Numbers the network did not
/// report are empty.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct ImpressionData {
    std::string adNetwork;
    std::optional<double> revenue;          ///< revenue of this impression, in the account currency
    std::optional<double> lifetimeRevenue;  ///< revenue of this user so far, same currency
    std::string instanceName;
    std::string adUnit;
    std::string country;
    std::string auctionId;
    std::string instanceId;
    std::string precision;
    std::string placement;
    std::string encryptedCPM;
    std::string segmentName;
    std::optional<std::int64_t> conversionValue;
};

}  // namespace engine
