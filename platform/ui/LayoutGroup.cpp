/*
 * Filters the children for the layouts: one that is inactive or disabled takes neither a slot nor
 * spacing.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Widget.h"

namespace engine::ui {

std::vector<Widget*> LayoutGroup::VisibleChildren(const Widget& container) {
    std::vector<Widget*> result;
    for (Widget* child : container.ChildWidgets()) {
        if (child->ActiveSelf() && child->Enabled()) {
            result.push_back(child);
        }
    }
    return result;
}

}  // namespace engine::ui
