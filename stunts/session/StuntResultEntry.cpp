/*
 * Fills a results row with its two numbers, skipping a label that isn't set.
 */
#include "stunts/session/StuntResultEntry.h"

#include <string>

#include "platform/ui/Label.h"

namespace baton {

void StuntResultEntry::Init(int rn, int sc) {
    if (roundNumberTxt) roundNumberTxt->SetText(std::to_string(rn));
    if (scoresTxt) scoresTxt->SetText(std::to_string(sc));
}

}  // namespace baton
