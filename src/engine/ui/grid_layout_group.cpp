/*
 * Arranges children in equal cells in two rounds: the CalculateLayoutInput methods report how much
 * room the grid needs, and the SetLayout methods then size and place the children. The horizontal
 * pass of each round comes before its vertical one, because a flexible grid derives its rows from
 * the width already assigned. Placement works on indices: a child's index becomes a column and a
 * row, the start corner mirrors them, and the result is scaled by cell size plus spacing. Setters
 * mark the layout dirty only when a value really changes.
 */
#include "engine/ui/grid_layout_group.h"

#include "engine/base/describe.h"

#include <algorithm>
#include <climits>
#include <cmath>

DESCRIBE_ENUM(Engine::GridLayoutGroup::Corner, UpperLeft, UpperRight, LowerLeft, LowerRight);
DESCRIBE_ENUM(Engine::GridLayoutGroup::Axis, Horizontal, Vertical);
DESCRIBE_ENUM(Engine::GridLayoutGroup::Constraint, Flexible, FixedColumnCount, FixedRowCount);
DESCRIBE(Engine::GridLayoutGroup, Engine::LayoutGroup,
         PROPERTIES((startCorner, StartCorner, SetStartCorner), (startAxis, StartAxis, SetStartAxis),
                    (cellSize, CellSize, SetCellSize), (spacing, Spacing, SetSpacing),
                    (constraint, GetConstraint, SetConstraint),
                    (constraintCount, ConstraintCount, SetConstraintCount)));

namespace Engine {

namespace grid_layout_group {

int CeilDiv(int a, int b)
{
    // Rounds up without floats: 7 children in rows of 3 give (7 + 2) / 3 = 3 rows.
    return b <= 0 ? a : (a + b - 1) / b;
}

/// How many cells of `cell` with `spacing` fit into `space`; at least 1.
int CellsThatFit(float space, float cell, float spacing)
{
    if (cell + spacing <= 0.0f)
        return INT_MAX;
    // A row of k cells has k - 1 gaps, so one spacing is added to the space before dividing: 320
    // wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps a rounding loss
    // from dropping a cell that fits exactly.
    const float fit = std::floor((space + spacing + 0.001f) / (cell + spacing));
    // Written as a negation so that NaN also ends up as one cell.
    if (!(fit >= 1.0f))
        return 1;
    return fit > 1e9f ? INT_MAX : static_cast<int>(fit);
}

}  // namespace grid_layout_group

void GridLayoutGroup::SetStartCorner(Corner corner)
{
    if (corner == _startCorner)
        return;
    _startCorner = corner;
    SetDirty();
}

void GridLayoutGroup::SetStartAxis(Axis axis)
{
    if (axis == _startAxis)
        return;
    _startAxis = axis;
    SetDirty();
}

void GridLayoutGroup::SetCellSize(glm::vec2 size)
{
    if (size == _cellSize)
        return;
    _cellSize = size;
    SetDirty();
}

void GridLayoutGroup::SetSpacing(glm::vec2 spacing)
{
    if (spacing == _spacing)
        return;
    _spacing = spacing;
    SetDirty();
}

void GridLayoutGroup::SetConstraint(Constraint constraint)
{
    if (constraint == _constraint)
        return;
    _constraint = constraint;
    SetDirty();
}

void GridLayoutGroup::SetConstraintCount(int count)
{
    // Clamped before the comparison, so 0 or -3 on a count that is already 1 marks nothing dirty,
    // and the count stays usable as a divisor.
    count = std::max(count, 1);
    if (count == _constraintCount)
        return;
    _constraintCount = count;
    SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    // The base pass comes before RectChildren() is read here; the vertical pass doesn't repeat it
    // and uses the list as it stands.
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(RectChildren().size());
    int minColumns = 1;
    int preferredColumns = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = grid_layout_group::CeilDiv(n, _constraintCount);
    } else {
        minColumns = 1;
        // Aims at a roughly square grid: 10 children give a root of about 3.16, so 4 columns are
        // preferred, while the minimum stays at 1.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float padding = PaddingOnAxis(0);
    // The last column has no gap after it, so one spacing is taken off: 3 columns of 100 with
    // spacing 10 need 110 * 3 - 10 = 320 plus padding.
    SetLayoutInputForAxis(padding + (_cellSize.x + _spacing.x) * static_cast<float>(minColumns) - _spacing.x,
                          padding + (_cellSize.x + _spacing.x) * static_cast<float>(preferredColumns) - _spacing.x,
                          -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
    const int n = static_cast<int>(RectChildren().size());
    int minRows = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        minRows = grid_layout_group::CeilDiv(n, _constraintCount);
    } else if (_constraint == Constraint::FixedRowCount) {
        minRows = _constraintCount;
    } else {
        // Reads the width the group really has, so the horizontal layout must already be applied.
        // At 320 wide, without padding, cells of 100 and spacing 10 make 3 columns, and 7 children
        // need 3 rows.
        const float width = GetRectTransform().Size().x;
        const int columns = grid_layout_group::CellsThatFit(width - PaddingOnAxis(0), _cellSize.x, _spacing.x);
        minRows = grid_layout_group::CeilDiv(n, columns);
    }
    const float space = PaddingOnAxis(1) + (_cellSize.y + _spacing.y) * static_cast<float>(minRows) - _spacing.y;
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal()
{
    SetCellsAlongAxis(0);
}

void GridLayoutGroup::SetLayoutVertical()
{
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis)
{
    const auto& children = RectChildren();
    const int n = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes first; the places need the final height of the group, known in the vertical pass.
        for (const Ref<RectTransform>& child : children)
            if (child)
                child->Set({0.0f, 1.0f}, {0.0f, 1.0f}, child->AnchoredPosition(), _cellSize, child->Pivot());
        return;
    }
    const glm::vec2 size = GetRectTransform().Size();
    int cellsX = 1;
    int cellsY = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        // The fixed count stands even with fewer children; the clamping further down reduces it to
        // the cells in use.
        cellsX = _constraintCount;
        if (n > cellsX)
            cellsY = grid_layout_group::CeilDiv(n, cellsX);
    } else if (_constraint == Constraint::FixedRowCount) {
        cellsY = _constraintCount;
        if (n > cellsY)
            cellsX = grid_layout_group::CeilDiv(n, cellsY);
    } else {
        cellsX = grid_layout_group::CellsThatFit(size.x - PaddingOnAxis(0), _cellSize.x, _spacing.x);
        cellsY = grid_layout_group::CellsThatFit(size.y - PaddingOnAxis(1), _cellSize.y, _spacing.y);
    }
    const int cornerX = static_cast<int>(_startCorner) % 2;
    // LowerLeft is 2, which gives cornerX 0 and cornerY 1: columns run from the left, rows from
    // the bottom.
    const int cornerY = static_cast<int>(_startCorner) / 2;
    int perMainAxis = 1;
    int actualX = 1;
    int actualY = 1;
    // std::clamp needs an upper bound no smaller than the lower one, so an empty group counts as
    // one child here.
    const int m = std::max(n, 1);
    if (_startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        // Counts occupied cells, which both alignment and mirroring rely on. With 2 children and
        // room for 5, actualX is 2, so a right-hand start puts the first child in column 1 and not
        // in column 4.
        actualX = std::clamp(cellsX, 1, m);
        actualY = std::clamp(cellsY, 1, std::max(1, grid_layout_group::CeilDiv(n, perMainAxis)));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, m);
        actualX = std::clamp(cellsX, 1, std::max(1, grid_layout_group::CeilDiv(n, perMainAxis)));
    }
    const glm::vec2 required(static_cast<float>(actualX) * _cellSize.x + static_cast<float>(actualX - 1) * _spacing.x,
                             static_cast<float>(actualY) * _cellSize.y + static_cast<float>(actualY - 1) * _spacing.y);
    const glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        const Ref<RectTransform>& child = children[static_cast<std::size_t>(i)];
        // A null entry is skipped but keeps its index, so its cell stays empty and later children
        // don't move up.
        if (!child)
            continue;
        // With 3 cells per line, child 5 lands at column 2, row 1 when filling rows, and at column
        // 1, row 2 when filling columns.
        int x = _startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = _startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        if (cornerX == 1)
            x = actualX - 1 - x;
        if (cornerY == 1)
            y = actualY - 1 - y;
        SetChildAlongAxis(*child, 0, start.x + (_cellSize.x + _spacing.x) * static_cast<float>(x), _cellSize.x);
        SetChildAlongAxis(*child, 1, start.y + (_cellSize.y + _spacing.y) * static_cast<float>(y), _cellSize.y);
    }
}

}  // namespace Engine
