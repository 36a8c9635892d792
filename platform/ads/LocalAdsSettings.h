#pragma once
/// How the local ads network behaves: whether it has videos to show, and how long its steps
/// take. The defaults give a working network; the environment can make it behave as real
/// networks sometimes do (see FromEnvironment).
#include <string_view>

namespace engine {

enum class LocalAdsFill {
    /// Every load brings a video that plays.
    Fill,
    /// No video is ever available (the network has nothing to show this user).
    NoFill,
    /// A video loads but fails to play when shown.
    Fail,
};

struct LocalAdsSettings {
    LocalAdsFill fill = LocalAdsFill::Fill;
    /// Seconds from Init to the initialisation report.
    double initSeconds = 0.5;
    /// Seconds a video takes to load (and between retries while there is no fill).
    double loadSeconds = 1.0;
    /// Length of the placeholder video, seconds.
    double videoSeconds = 5.0;

    /// The defaults, with BATON_ADS_FILL ("fill", "nofill" or "fail") and
    /// BATON_ADS_VIDEO_SECONDS (a positive number) applied when set. A value that does not
    /// parse is logged and the default kept.
    static LocalAdsSettings FromEnvironment();
    /// The fill mode named `text`, or false.
    static bool ParseFill(std::string_view text, LocalAdsFill& fill);
};

}  // namespace engine
