/*
 * Switches the whole counter on or off first, so a count of 0 returns early and leaves the old
 * text and icon untouched.
 */
#include "live/DailyPrizeCount.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace baton {

void DailyPrizeCount::Init(bool isActive, int count) {
    GetGameObject().SetActive(count != 0);
    if (count == 0) return;
    if (countText) countText->SetText(std::to_string(count));
    if (icon) icon->SetSprite(isActive ? activeSprite : disabledSprite);
}

}  // namespace baton
