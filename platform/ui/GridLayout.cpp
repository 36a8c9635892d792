/*
 * Places a container's visible children in equal cells, picked by each child's index. Arrange
 * takes the column count from ColumnsFor and can afterwards fit the container's height to the rows
 * used.
 */
#include "platform/ui/GridLayout.h"

#include "platform/ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

int GridLayout::ColumnsFor(float innerWidth) const {
    if (columns > 0) {
        return columns;
    }
    const float stride = cellSize.x + spacing;
    // n cells have n - 1 gaps, so one spacing is added first: 320 px, cells of 100 and spacing 10
    // give 330 / 110 = 3.
    const int fit = stride > 0.0f ? static_cast<int>(std::floor((innerWidth + spacing) / stride)) : 1;
    return std::max(fit, 1);
}

void GridLayout::Arrange(Widget& container, glm::vec2 containerSize) {
    const float innerWidth = containerSize.x - padding.left - padding.right;
    const int cols = ColumnsFor(innerWidth);
    const auto children = VisibleChildren(container);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto col = static_cast<float>(static_cast<int>(i) % cols);
        const auto row = static_cast<float>(static_cast<int>(i) / cols);
        const glm::vec2 pos{padding.left + col * (cellSize.x + spacing), padding.top + row * (cellSize.y + spacing)};
        children[i]->SetRect(pos, cellSize, {0.0f, 0.0f});
    }
    if (fitContent) {
        // Rounds up: 7 children in 3 columns take 9 / 3 = 3 rows.
        const auto rows = static_cast<float>((children.size() + cols - 1) / cols);
        const float height = padding.top + padding.bottom + rows * cellSize.y + std::max(rows - 1.0f, 0.0f) * spacing;
        container.SetSize({containerSize.x, height});
    }
}

}  // namespace engine::ui
