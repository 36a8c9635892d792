/*
 * Formats the gauge's line; the sign of the speed is dropped, so -12.4 km/h in gear -1 reads as 12
 * km/h with gear R.
 */
#include "app/devscenes/TextSpeedometer.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/ui/Label.h"

namespace baton {

std::string TextSpeedometer::Line(float kmh, float rpm, int gear) {
    const std::string g = gear < 0 ? "R" : (gear == 0 ? "N" : std::to_string(gear));
    return fmt::format("{:.0f} km/h  {:.0f} rpm  gear {}", std::abs(kmh), rpm, g);
}

void TextSpeedometer::SetGear(int gear) {
    if (engine::ui::Label* l = label.Get()) l->SetText(Line(kmh, rpm, gear));
}

}  // namespace baton
