#pragma once
/// SaleChorePanel: one row of the sale popup's chore list: the chore's description and a mark
/// shown once the chore is complete.
#include <string>

#include "platform/ui/Widget.h"

namespace engine::ui {
class Label;
}

namespace baton {

class SaleChorePanel : public engine::ui::Widget {
public:
    engine::ui::Label* descriptionTxt = nullptr;
    /// Shown exactly when the chore is complete.
    engine::GameObject* completedGo = nullptr;

    void Init(const std::string& description, bool completed);
};

}  // namespace baton
