/*
 * Declares the settings of a grid layout, its overrides for the four steps of the layout pass, and
 * the name tables of its enums. Settings are read through plain getters and changed through
 * setters, while Fields hands the same members to a visitor together with their string keys. The
 * tables at the end pair each enum value with its text by position.
 */
#pragma once

#include "engine/serialization/EnumNames.h"
#include "engine/ui/LayoutGroup.h"

#include <array>
#include <string_view>

namespace engine {

/// Children in a grid of equal cells, filled from a start corner along a start axis. The
/// column count is fixed, the row count is fixed, or as many columns fit the width.
class GridLayoutGroup : public LayoutGroup {
public:
    // The values encode both sides: value % 2 is 1 for the right-hand corners and value / 2 is 1
    // for the lower ones, so LowerRight = 3 gives 1 and 1.
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class StartAxis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    glm::vec2 cellSize() const { return _cellSize; }
    void SetCellSize(const glm::vec2& size);
    glm::vec2 spacing() const { return _spacing; }
    void SetSpacing(const glm::vec2& spacing);
    Corner startCorner() const { return _startCorner; }
    void SetStartCorner(Corner corner);
    StartAxis startAxis() const { return _startAxis; }
    void SetStartAxis(StartAxis axis);
    Constraint constraint() const { return _constraint; }
    void SetConstraint(Constraint constraint);
    int constraintCount() const { return _constraintCount; }
    void SetConstraintCount(int count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    template <class F>
    void Fields(F& f) {
        LayoutGroup::Fields(f);
        f("_cellSize", _cellSize);
        f("_spacing", _spacing);
        f("_startCorner", _startCorner);
        f("_startAxis", _startAxis);
        f("_constraint", _constraint);
        f("_constraintCount", _constraintCount);
    }

private:
    void SetCellsAlongAxis(int axis);

    glm::vec2 _cellSize{100.0f, 100.0f};
    glm::vec2 _spacing{0.0f};
    Corner _startCorner = Corner::UpperLeft;
    StartAxis _startAxis = StartAxis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

// Entries follow the enumerators, which run from 0 without gaps, so LowerLeft = 2 sits at index 2.
// A new enumerator needs its name at the matching position and a larger array size.
template <>
inline constexpr auto kEnumNames<GridLayoutGroup::Corner> =
    std::array<std::string_view, 4>{"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
template <>
inline constexpr auto kEnumNames<GridLayoutGroup::StartAxis> = std::array<std::string_view, 2>{"Horizontal", "Vertical"};
template <>
inline constexpr auto kEnumNames<GridLayoutGroup::Constraint> =
    std::array<std::string_view, 3>{"Flexible", "FixedColumnCount", "FixedRowCount"};

}  // namespace engine
