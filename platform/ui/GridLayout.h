#pragma once
// GridLayout: children in rows of `columns` equal cells of `cellSize`, left to
// right then top to bottom, `spacing` apart on both axes, inside the padding.
// With columns 0 as many columns fit the inner width as possible (at least 1).

#include "platform/ui/LayoutGroup.h"

namespace engine::ui {

class GridLayout : public LayoutGroup {
public:
    /// Size of every cell, reference px.
    void SetCellSize(glm::vec2 size) { cellSize = size; }
    glm::vec2 CellSize() const { return cellSize; }
    /// Fixed column count, or 0 to fit the width.
    void SetColumns(int count) { columns = count; }
    /// The column count used for a container of `innerWidth` reference px.
    int ColumnsFor(float innerWidth) const;

    void Arrange(Widget& container, glm::vec2 containerSize) override;

private:
    glm::vec2 cellSize{100.0f, 100.0f};
    int columns = 0;
};

}  // namespace engine::ui
