/*
 * Sizes and places children in a grid of equal cells. The horizontal input pass estimates columns,
 * the vertical one derives rows, and SetCells then positions the children on one axis per call. In
 * flexible mode the row count depends on the current width, so the horizontal layout has to be
 * applied before the vertical input is calculated.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// The small subtraction keeps float error from adding a row: 6 by 3 gives 2, and 7 by 3 gives 3.
int CeilDiv(int count, int per) { return per <= 0 ? count : static_cast<int>(std::ceil(count / static_cast<float>(per) - 0.001f)); }

// How many cells of `cell` with `spacing` fit in `inner` (at least one).
int Fit(float inner, float cell, float spacing) {
    if (cell + spacing <= 0.0f)
        return INT_MAX;
    // One spacing is added to the inner size because the last cell has no gap after it. Cells of
    // 100 with spacing 10 fit three times in 320 (330 / 110) but only twice in 319.
    return std::max(1, static_cast<int>(std::floor((inner + spacing + 0.001f) / (cell + spacing))));
}

} // namespace

void GridLayoutGroup::SetConstraintCount(int count) {
    if (count < 1)
        throw ArgumentOutOfRangeException("GridLayoutGroup constraint count must be at least 1");
    _constraintCount = count;
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(RectChildren().size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (_constraint == GridConstraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == GridConstraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, _constraintCount);
    } else {
        minColumns = 1;
        // Prefers a roughly square grid: 7 children have a root of about 2.65, so 3 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float padding = Padding().Horizontal();
    // Each column counts a cell plus a gap, and the surplus last gap is taken off: three cells of
    // 100 with spacing 10 need 320 plus padding.
    _totals[0].min = padding + (_cellSize.x + _spacing.x) * static_cast<float>(minColumns) - _spacing.x;
    _totals[0].preferred = padding + (_cellSize.x + _spacing.x) * static_cast<float>(preferredColumns) - _spacing.x;
    // Without children the flexible mode prefers 0 columns, which would fall below the minimum of
    // one.
    _totals[0].preferred = std::max(_totals[0].min, _totals[0].preferred);
    _totals[0].flexible = 0.0f;
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(RectChildren().size());
    int rows = 0;
    if (_constraint == GridConstraint::FixedColumnCount) {
        rows = CeilDiv(count, _constraintCount);
    } else if (_constraint == GridConstraint::FixedRowCount) {
        rows = _constraintCount;
    } else {
        const float width = Rect() != nullptr ? Rect()->GetRect().width : 0.0f;
        rows = CeilDiv(count, Fit(width - Padding().Horizontal(), _cellSize.x, _spacing.x));
    }
    const float height = Padding().Vertical() + (_cellSize.y + _spacing.y) * static_cast<float>(rows) - _spacing.y;
    // Minimum and preferred are equal, and a flexible size of zero asks for no share of spare
    // height.
    _totals[1] = LayoutSizes{height, height, 0.0f};
}

void GridLayoutGroup::SetCells(int axis) {
    const RectTransform* rect = Rect();
    if (rect == nullptr)
        return;
    const auto& children = RectChildren();
    const int count = static_cast<int>(children.size());
    if (count == 0)
        return;
    const glm::vec2 size = rect->GetRect().Size();
    int columns = 1;
    int rows = 1;
    if (_constraint == GridConstraint::FixedColumnCount) {
        columns = _constraintCount;
        rows = CeilDiv(count, columns);
    } else if (_constraint == GridConstraint::FixedRowCount) {
        rows = _constraintCount;
        columns = CeilDiv(count, rows);
    } else {
        columns = Fit(size.x - Padding().Horizontal(), _cellSize.x, _spacing.x);
        rows = Fit(size.y - Padding().Vertical(), _cellSize.y, _spacing.y);
    }
    // Relies on the order of GridCorner: odd values are the right corners, and values from 2 up
    // are the lower ones.
    const int cornerX = static_cast<int>(_startCorner) % 2;
    const int cornerY = static_cast<int>(_startCorner) / 2;
    int perMainAxis = 0;
    int actualColumns = 0;
    int actualRows = 0;
    if (_startAxis == GridAxis::Horizontal) {
        perMainAxis = columns;
        // Limits the grid to cells in use, so that alignment works on the real block: 2 children
        // in a row with room for 5 count as 2 columns.
        actualColumns = std::clamp(columns, 1, count);
        actualRows = std::clamp(rows, 1, CeilDiv(count, perMainAxis));
    } else {
        perMainAxis = rows;
        actualRows = std::clamp(rows, 1, count);
        actualColumns = std::clamp(columns, 1, CeilDiv(count, perMainAxis));
    }
    const glm::vec2 required(static_cast<float>(actualColumns) * _cellSize.x + static_cast<float>(actualColumns - 1) * _spacing.x,
                             static_cast<float>(actualRows) * _cellSize.y + static_cast<float>(actualRows - 1) * _spacing.y);
    const LayoutAxisSettings settings = AxisSettings(axis);
    const float start = LayoutMath::StartOffset(size[axis], required[axis], settings);
    for (int i = 0; i < count; ++i) {
        // The remainder runs along the start axis and the quotient across it. With 3 columns
        // filled horizontally, child 3 lands at x 0, y 1.
        int x = _startAxis == GridAxis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = _startAxis == GridAxis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Mirrors the index for a right-hand corner: with 3 columns, x 0 becomes 2.
        if (cornerX == 1)
            x = actualColumns - 1 - x;
        if (cornerY == 1)
            y = actualRows - 1 - y;
        const int cell = axis == 0 ? x : y;
        // Both axes repeat the same cell calculation, but each call writes only its own axis.
        SetChildAlongAxis(*children[i], axis, start + (_cellSize[axis] + _spacing[axis]) * static_cast<float>(cell),
                          _cellSize[axis]);
    }
}

} // namespace Engine
