#pragma once
// Reading a screenshot the way the screenshot tests check it: how much of a part of the picture
// shows what is looked for.
#include <glm/vec2.hpp>

#include "platform/render/Image.h"

namespace baton {

/// Pixels of `img` inside the box (fractions of the picture) that `test` accepts, every second
/// pixel of every second row.
template <typename Test>
int CountPixels(const engine::Image& img, glm::vec2 from, glm::vec2 to, Test test) {
    int n = 0;
    for (int y = int(from.y * img.height); y < int(to.y * img.height); y += 2)
        for (int x = int(from.x * img.width); x < int(to.x * img.width); x += 2) n += test(img.At(x, y));
    return n;
}

}  // namespace baton
