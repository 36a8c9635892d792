#pragma once
// Panel: a rounded background rectangle in the game's panel style, the usual
// container of a window's widgets. An Image with the style's panel colour and
// corner radius; everything else as Image.

#include "platform/ui/Image.h"

namespace engine::ui {

class Panel : public Image {
public:
    Panel();
};

}  // namespace engine::ui
