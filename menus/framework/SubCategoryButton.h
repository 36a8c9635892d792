#pragma once
/// SubCategoryButton: a tab button whose caption is white while selected and greyed otherwise.
#include "menus/framework/CategoryButton.h"
#include "platform/ui/UiTypes.h"

namespace engine::ui {
class Label;
}

namespace baton {

class SubCategoryButton : public CategoryButton {
public:
    /// Caption colour while not selected, RGBA 0..1.
    engine::ui::Color unselectedColor{0.5f, 0.5f, 0.5f, 1.0f};
    /// The caption label under this object, taken by Init.
    engine::ui::Label* text = nullptr;

    void Init(WindowManager& manager) override;
    void UpdateSelectionIndicator(WindowID selected) override;
};

}  // namespace baton
