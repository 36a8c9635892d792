#pragma once
// HorizontalLayout: a LinearLayout placing its children left to right.

#include "platform/ui/LinearLayout.h"

namespace engine::ui {

class HorizontalLayout : public LinearLayout {
public:
    HorizontalLayout() : LinearLayout(false) {}
};

}  // namespace engine::ui
