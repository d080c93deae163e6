#pragma once

#include "engine/serialization/EnumNames.h"
#include "engine/ui/LayoutGroup.h"

#include <glm/glm.hpp>

#include <array>
#include <string_view>

namespace game {

/// A grid that sizes its cells to fit its rectangle: rows and columns from the child count
/// (Uniform, Width, Height) or from the authored columns or rows (FixedColumn, FixedRows).
/// All of it happens on the horizontal input pass.
class FlexibleGridLayout : public engine::LayoutGroup {
public:
    enum class FitTypes { Uniform = 0, Width = 1, Height = 2, FixedRows = 3, FixedColumn = 4 };

    FitTypes FitType = FitTypes::Uniform;
    int Rows = 0;
    int Columns = 0;
    glm::vec2 CellSize{0.0f};
    glm::vec2 Spacing{0.0f};
    bool FitX = false;
    bool FitY = false;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override {}
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

    template <class F>
    void Fields(F& f) {
        LayoutGroup::Fields(f);
        f("FitType", FitType);
        f("Rows", Rows);
        f("Columns", Columns);
        f("CellSize", CellSize);
        f("Spacing", Spacing);
        f("FitX", FitX);
        f("FitY", FitY);
    }

private:
    void ChooseGrid(int children);
    void FitCells();
    void PlaceChildren();
};

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::FlexibleGridLayout::FitTypes> =
    std::array<std::string_view, 5>{"Uniform", "Width", "Height", "FixedRows", "FixedColumn"};
