#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector2.h"

#include <vector>

namespace arena {

class RectTransform;

/// Lays the active children of its object out in rows of `columns` cells, left to right and top to
/// bottom, the grid centred in the object's rect. Runs each frame after the updates.
class GridLayout : public Component {
public:
    int columns = 3;                 // >= 1
    Vector2 cellSize{200.0f, 200.0f};  // canvas units
    Vector2 spacing{0.0f, 0.0f};       // canvas units between cells

    /// Places the children now.
    void Apply();

    void LateUpdate() override { Apply(); }

    static void Describe(TypeInfo<GridLayout> &t);

private:
    std::vector<RectTransform *> m_cells;  // the active children of the last Apply
};

}  // namespace arena
