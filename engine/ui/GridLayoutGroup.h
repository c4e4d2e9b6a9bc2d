/*
 * Declares a layout group that arranges children in equal cells, with settings for the start
 * corner, fill direction and column or row limit. The input overrides compute the sizes it asks
 * for, and both layout overrides share SetCells, which takes the axis. The plain setters only
 * store their value, so a change shows at the next layout pass.
 */
#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/LayoutGroup.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/ui/PropertyField.h"

namespace Engine {

// The order is part of the logic: SetCells gets the column side from value % 2 and the row side
// from value / 2.
enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

/// Children in cells of one size, filled row by row (or column by column) from a start corner.
class GridLayoutGroup : public LayoutGroup {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<GridLayoutGroup>& Fields();
    glm::vec2 CellSize() const { return _cellSize; }
    void SetCellSize(glm::vec2 size) { _cellSize = size; }
    glm::vec2 Spacing() const { return _spacing; }
    void SetSpacing(glm::vec2 spacing) { _spacing = spacing; }
    GridCorner StartCorner() const { return _startCorner; }
    void SetStartCorner(GridCorner corner) { _startCorner = corner; }
    GridAxis StartAxis() const { return _startAxis; }
    void SetStartAxis(GridAxis axis) { _startAxis = axis; }
    GridConstraint Constraint() const { return _constraint; }
    void SetConstraint(GridConstraint constraint) { _constraint = constraint; }
    /// Columns or rows of a fixed constraint; at least 1 (ArgumentOutOfRangeException otherwise).
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCells(0); }
    void SetLayoutVertical() override { SetCells(1); }

private:
    // Axis 0 is x and 1 is y, matching the glm component index.
    void SetCells(int axis);

    glm::vec2 _cellSize{100.0f, 100.0f};
    glm::vec2 _spacing{0.0f, 0.0f};
    GridCorner _startCorner = GridCorner::UpperLeft;
    GridAxis _startAxis = GridAxis::Horizontal;
    GridConstraint _constraint = GridConstraint::Flexible;
    // Ignored while the constraint is Flexible.
    int _constraintCount = 2;
    // Goes through the setter, so an authored count meets the same lower limit.
    PropertyField<GridLayoutGroup, &GridLayoutGroup::ConstraintCount, &GridLayoutGroup::SetConstraintCount>
        _constraintCountField{this};
};

} // namespace Engine
