#pragma once
/// Player-level badges: a background and an icon image per player level (index = level).
#include <string>
#include <vector>

#include "data/Sprite.h"

namespace baton {

class PlLvlSpritesConfigSO {
public:
    static constexpr const char* kFileName = "PlLvlSpritesConfig";

    std::vector<SpriteId> bgSprites;
    std::vector<SpriteId> iconSprites;

    /// iconSprites[level], the level clamped to the array (levels beyond it show the last
    /// image); the empty id when the array is empty.
    const SpriteId& GetIcon(int level) const;
    /// bgSprites[level], clamped the same way to bgSprites' own length.
    const SpriteId& GetBg(int level) const;

    template <class V>
    void Fields(V& v) {
        v("bgSprites", bgSprites);
        v("iconSprites", iconSprites);
    }
};

}  // namespace baton
