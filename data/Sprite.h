#pragma once
/// How the data layer refers to an image: by sprite id.
///
/// A sprite id is the image's path under the content folder's `sprites/`, without extension
/// ("levels/icon_03" names content/sprites/levels/icon_03.png). The sprite registry of the
/// user-interface layer resolves it; an id it cannot resolve shows a flat placeholder. The
/// empty id means "no image".
#include <string>
#include <string_view>

namespace baton {

using SpriteId = std::string;

/// The image's own name: the last path component of its id ("cars/Comet" -> "Comet").
inline std::string_view SpriteName(std::string_view id) {
    auto slash = id.find_last_of('/');
    return slash == std::string_view::npos ? id : id.substr(slash + 1);
}

}  // namespace baton
