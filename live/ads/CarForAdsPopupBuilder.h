#pragma once
/// Builds the car-for-ads popup in code, as a designer would place it: a centred panel with the
/// title, the prize car's picture and name, the rule, the progress counter and the watch, claim
/// and close buttons; and its open button (with its own counter and attention marker), which the
/// menu scene moves among the lobby's buttons.
///
/// Widget paths below the object named "CarForAds" (created under `parent`):
///   Panel/{Title,Car,CarName,Rule,Counter,Watch,Claim,Close}; Open/{Counter,Attention}.
#include <string>

namespace engine::ui {
class Widget;
}

namespace baton {

class CarForAdsPopup;
class CarIconsSO;
class NameConfigSO;

/// The popup under `parent` for the car `prizeCarId`, not yet registered or initialised. The
/// catalogues are read while building only. Owned by the scene.
CarForAdsPopup& BuildCarForAdsPopup(engine::ui::Widget& parent, const CarIconsSO& icons, const NameConfigSO& names,
                                    const std::string& prizeCarId);

}  // namespace baton
