/*
 * Reports the space a grid of equal cells needs, then places the children in it. The input passes
 * turn the constraint and child count into columns and rows; the layout passes size the cells
 * first and position them second. Positions on both axes are written in the vertical pass, so it
 * must follow the horizontal one. When neither count is fixed, the row count comes from the
 * rectangle's current width, which must be settled by then. Setters only store a value and mark
 * the layout dirty.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/serialization/Register.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

ENGINE_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::SetCellSize(const glm::vec2& size) {
    _cellSize = size;
    SetDirty();
}
void GridLayoutGroup::SetSpacing(const glm::vec2& spacing) {
    _spacing = spacing;
    SetDirty();
}
void GridLayoutGroup::SetStartCorner(Corner corner) {
    _startCorner = corner;
    SetDirty();
}
void GridLayoutGroup::SetStartAxis(StartAxis axis) {
    _startAxis = axis;
    SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint constraint) {
    _constraint = constraint;
    SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int count) {
    // At least 1, because the count is used as a divisor.
    _constraintCount = std::max(1, count);
    SetDirty();
}

namespace {
// Rounds up for counts of zero or more: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(rectChildren().size());
    int minColumns = 0, preferredColumns = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, _constraintCount);
    } else {
        minColumns = 1;
        // Aims at a roughly square grid: 10 children have a root of about 3.16 and so prefer 4
        // columns, while a single column is the minimum.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float padding = static_cast<float>(_padding.horizontal());
    // Each column is counted with one spacing and the surplus one is taken off at the end. With 3
    // columns of 100, spacing 10 and padding 20 this is 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(padding + (_cellSize.x + _spacing.x) * static_cast<float>(minColumns) - _spacing.x,
                          padding + (_cellSize.x + _spacing.x) * static_cast<float>(preferredColumns) - _spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(rectChildren().size());
    int minRows = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(n, _constraintCount);
    } else if (_constraint == Constraint::FixedRowCount) {
        minRows = _constraintCount;
    } else {
        float width = rectTransform()->rect().width;
        // One spacing is added to the room because the last column needs none after it. Width 340,
        // padding 20, cells of 100 and spacing 10 give 330 / 110 = 3 columns. The 0.001 keeps
        // float rounding from losing a column that fits exactly.
        int columns = std::max(1, static_cast<int>(std::floor((width - static_cast<float>(_padding.horizontal()) + _spacing.x + 0.001f) /
                                                              (_cellSize.x + _spacing.x))));
        minRows = CeilDiv(n, columns);
    }
    float space = static_cast<float>(_padding.vertical()) + (_cellSize.y + _spacing.y) * static_cast<float>(minRows) - _spacing.y;
    // Minimum and preferred height are the same, as the rows cannot be packed tighter.
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }

void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    int n = static_cast<int>(children.size());
    if (axis == 0) {
        // The horizontal pass only sizes the cells; positions need both axes.
        for (RectTransform* child : children) {
            // With both anchors on the top-left point, the size delta is the cell size itself.
            child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            child->SetSizeDelta(_cellSize);
        }
        return;
    }
    Rect r = rectTransform()->rect();
    int cellsX = 1, cellsY = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        cellsX = _constraintCount;
        // Children that fit in one row leave cellsY at 1; 7 children in 3 columns make it 3.
        if (n > cellsX) cellsY = CeilDiv(n, cellsX);
    } else if (_constraint == Constraint::FixedRowCount) {
        cellsY = _constraintCount;
        if (n > cellsY) cellsX = CeilDiv(n, cellsY);
    } else {
        auto fit = [](float available, float cell, float spacing) {
            if (cell + spacing <= 0.0f) return INT_MAX;
            // The same fit as in the vertical input pass, but for either axis; at least one cell
            // is used even when there is too little room.
            return std::max(1, static_cast<int>(std::floor((available + spacing + 0.001f) / (cell + spacing))));
        };
        cellsX = fit(r.width - static_cast<float>(_padding.horizontal()), _cellSize.x, _spacing.x);
        cellsY = fit(r.height - static_cast<float>(_padding.vertical()), _cellSize.y, _spacing.y);
    }
    // The corner's value holds two choices: odd values mirror x, and 2 and 3 mirror y. Value 3
    // therefore starts at the corner opposite to value 0.
    int cornerX = static_cast<int>(_startCorner) % 2;
    int cornerY = static_cast<int>(_startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (_startAxis == StartAxis::Horizontal) {
        perMainAxis = cellsX;
        // Counts only cells in use, so that offsets and mirroring ignore empty ones: where 5
        // columns fit but there are 3 children, actualX is 3.
        actualX = std::clamp(cellsX, 1, std::max(1, n));
        actualY = std::clamp(cellsY, 1, std::max(1, CeilDiv(n, perMainAxis)));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, n));
        actualX = std::clamp(cellsX, 1, std::max(1, CeilDiv(n, perMainAxis)));
    }
    // The size of the used cells without padding, with one spacing fewer than cells: 3 columns of
    // 100 with spacing 10 take 320.
    glm::vec2 required(static_cast<float>(actualX) * _cellSize.x + static_cast<float>(actualX - 1) * _spacing.x,
                       static_cast<float>(actualY) * _cellSize.y + static_cast<float>(actualY - 1) * _spacing.y);
    glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        // The remainder runs along the start axis and the quotient counts full lines. With 3 per
        // line, child 5 lands at x 2, y 1 when starting horizontally and at x 1, y 2 when
        // vertically.
        int x = _startAxis == StartAxis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = _startAxis == StartAxis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Mirrors within the used columns, so column 0 of 3 becomes column 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        // The step is cell plus spacing: at 100 and 10, column 2 starts 220 after start.x.
        SetChildAlongAxis(children[i], 0, start.x + (_cellSize.x + _spacing.x) * static_cast<float>(x), _cellSize.x);
        SetChildAlongAxis(children[i], 1, start.y + (_cellSize.y + _spacing.y) * static_cast<float>(y), _cellSize.y);
    }
}

}  // namespace engine
