#pragma once
/// CatInfoSettingsWindow: the info tab: what the game is, its version and the licences of the
/// libraries it uses. Its content is designer data placed under its panel; it has no behaviour
/// beyond a window's.
#include "menus/framework/Window.h"

namespace baton {

class CatInfoSettingsWindow : public Window {};

}  // namespace baton
