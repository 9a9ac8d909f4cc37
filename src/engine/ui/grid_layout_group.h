/*
 * Declares a grid layout whose four overridden passes share one private placement routine. Sizing
 * and placing both happen there, split by axis, so the horizontal pass must run before the
 * vertical one.
 */
#pragma once

#include "engine/ui/layout_group.h"

namespace Engine {

/// Places the children in cells of one size, filling rows (or columns) from a start corner.
class GridLayoutGroup final : public LayoutGroup {
public:
    // The numbers matter: value % 2 selects the right side and value / 2 the lower side, so
    // reordering them would change where grids start.
    enum class Corner : std::uint8_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : std::uint8_t { Horizontal = 0, Vertical = 1 };
    enum class Constraint : std::uint8_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner StartCorner() const { return _startCorner; }
    void SetStartCorner(Corner corner);
    Axis StartAxis() const { return _startAxis; }
    void SetStartAxis(Axis axis);
    glm::vec2 CellSize() const { return _cellSize; }
    void SetCellSize(glm::vec2 size);
    glm::vec2 Spacing() const { return _spacing; }
    void SetSpacing(glm::vec2 spacing);
    Constraint GetConstraint() const { return _constraint; }
    void SetConstraint(Constraint constraint);
    /// At least 1.
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    // Axis 0 only sizes the children; axis 1 sets their place on both axes.
    void SetCellsAlongAxis(int axis);

    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    glm::vec2 _cellSize{100.0f};
    glm::vec2 _spacing{0.0f};
    Constraint _constraint = Constraint::Flexible;
    // Read only under the two fixed constraints; Flexible derives its cells from the group's size.
    int _constraintCount = 2;
};

}  // namespace Engine
