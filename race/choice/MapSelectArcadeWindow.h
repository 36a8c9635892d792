#pragma once
/// MapSelectArcadeWindow: a second online track choice with its own track buttons; it behaves
/// exactly as the standard one.
#include "race/choice/MapSelectStandardWindow.h"

namespace baton {

class MapSelectArcadeWindow : public MapSelectStandardWindow {};

}  // namespace baton
