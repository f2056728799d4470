#include "platform/ui/GridLayout.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace arena {

void GridLayout::Apply() {
    // Kept between frames: a grid on a shown menu lays out every frame and must not allocate to do it.
    std::vector<RectTransform *> &cells = m_cells;
    cells.clear();
    for (Transform *child : transform().children())
        if (child->gameObject().activeSelf())
            if (RectTransform *rt = child->gameObject().GetComponent<RectTransform>()) cells.push_back(rt);
    if (cells.empty()) return;
    const int cols = std::max(columns, 1);
    const int rows = (static_cast<int>(cells.size()) + cols - 1) / cols;
    const int usedCols = std::min(cols, static_cast<int>(cells.size()));
    const Vector2 grid(usedCols * cellSize.x + (usedCols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y);
    for (size_t i = 0; i < cells.size(); ++i) {
        const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        RectTransform &rt = *cells[i];
        rt.anchorMin = rt.anchorMax = Vector2(0.5f, 0.5f);
        rt.pivot = Vector2(0.5f, 0.5f);
        rt.sizeDelta = cellSize;
        rt.anchoredPosition = Vector2(-grid.x * 0.5f + cellSize.x * 0.5f + col * (cellSize.x + spacing.x),
                                      grid.y * 0.5f - cellSize.y * 0.5f - row * (cellSize.y + spacing.y));
    }
}

void GridLayout::Describe(TypeInfo<GridLayout> &t) {
    t.Field("columns", &GridLayout::columns)
        .Field("cellSize", &GridLayout::cellSize)
        .Field("spacing", &GridLayout::spacing)
        .Check([](const GridLayout &g, ValidateContext &ctx) {
            if (g.columns < 1) ctx.Fault("columns", "a grid needs at least one column");
        });
}

ARENA_DESCRIBED(GridLayout)

}  // namespace arena
