/*
 * Picks the badge images for a player level, sharing one clamping rule between icons and
 * backgrounds.
 */
#include "data/PlLvlSpritesConfigSO.h"

#include <algorithm>

namespace baton {
namespace {

const SpriteId& Clamped(const std::vector<SpriteId>& sprites, int level) {
    // Static, so the returned reference stays valid after the call.
    static const SpriteId kNone;
    // Must come before the clamp: an empty list would make last -1, below the lower bound.
    if (sprites.empty()) return kNone;
    auto last = static_cast<int>(sprites.size()) - 1;
    // With 3 images, level 7 uses index 2 and level -1 uses index 0.
    return sprites[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

}  // namespace

const SpriteId& PlLvlSpritesConfigSO::GetIcon(int level) const { return Clamped(iconSprites, level); }
const SpriteId& PlLvlSpritesConfigSO::GetBg(int level) const { return Clamped(bgSprites, level); }

}  // namespace baton
