/*
 * Fills one chore row from its text and completion flag; a widget that is null is skipped.
 */
#include "live/sale/SaleChorePanel.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace baton {

void SaleChorePanel::Init(const std::string& description, bool completed) {
    if (descriptionTxt) descriptionTxt->SetText(description);
    if (completedGo) completedGo->SetActive(completed);
}

}  // namespace baton
