/*
 * Lays out the whole grid in one pass: the child count gives rows and columns, these give the cell
 * size, and both give the child positions. The order matters, since FitCells divides by the counts
 * ChooseGrid leaves and PlaceChildren reads the cell size. An axis that is not fitted keeps the
 * CellSize it already had.
 */
#include "flow/ui/widgets/FlexibleGridLayout.h"

#include "engine/serialization/Register.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_COMPONENT(FlexibleGridLayout);

namespace {

// Division rounded up, for n of 0 or more and d of at least 1: 7 over 3 becomes 9 / 3 = 3.
int CeilDiv(int n, int d) { return (n + d - 1) / d; }

}  // namespace

void FlexibleGridLayout::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    ChooseGrid(static_cast<int>(rectChildren().size()));
    FitCells();
    PlaceChildren();
}

void FlexibleGridLayout::ChooseGrid(int children) {
    if (FitType == FitTypes::Uniform || FitType == FitTypes::Width || FitType == FitTypes::Height) {
        FitX = FitY = true;
        // The smallest square that holds the children: 5 give ceil(2.24) = 3 by 3. Width mode then
        // cuts the rows to 2.
        Rows = Columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(children))));
    }
    // The count divided by is taken as at least 1 (0 children make a 0 by 0 grid above).
    if (FitType == FitTypes::Width || FitType == FitTypes::FixedColumn) {
        Columns = std::max(Columns, 1);
        Rows = CeilDiv(children, Columns);
    }
    // Rows from rows, columns left as they are: 5 children in Height mode make 3 columns by 2.
    if (FitType == FitTypes::Height || FitType == FitTypes::FixedRows) {
        Rows = CeilDiv(children, std::max(Rows, 1));
    }
}

void FlexibleGridLayout::FitCells() {
    engine::Rect r = rectTransform()->rect();
    const float c = static_cast<float>(std::max(Columns, 1));
    const float rows = static_cast<float>(std::max(Rows, 1));
    if (FitX) {
        // Shares out the width left after gaps and padding: 320 wide with 3 columns, spacing 10
        // and no padding gives 106.67 - 6.67 = 100 per cell.
        CellSize.x = r.width / c - (Spacing.x / c) * (c - 1.0f) - static_cast<float>(_padding.left) / c -
                     static_cast<float>(_padding.right) / c;
    }
    if (FitY) {
        CellSize.y = r.height / rows - (Spacing.y / rows) * (rows - 1.0f) - static_cast<float>(_padding.top) / rows -
                     static_cast<float>(_padding.bottom) / rows;
    }
}

void FlexibleGridLayout::PlaceChildren() {
    const int columns = std::max(Columns, 1);
    const auto& children = rectChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        // Fills row by row: with 3 columns, index 4 lands in row 1, column 1.
        const int row = static_cast<int>(i) / columns;
        const int column = static_cast<int>(i) % columns;
        float x = CellSize.x * static_cast<float>(column) + Spacing.x * static_cast<float>(column) + static_cast<float>(_padding.left);
        float y = CellSize.y * static_cast<float>(row) + Spacing.y * static_cast<float>(row) + static_cast<float>(_padding.top);
        SetChildAlongAxis(children[i], 0, x, CellSize.x);
        SetChildAlongAxis(children[i], 1, y, CellSize.y);
    }
}

}  // namespace game
