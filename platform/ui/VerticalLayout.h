#pragma once
// VerticalLayout: a LinearLayout placing its children top to bottom.

#include "platform/ui/LinearLayout.h"

namespace engine::ui {

class VerticalLayout : public LinearLayout {
public:
    VerticalLayout() : LinearLayout(true) {}
};

}  // namespace engine::ui
