/*
 * Checks how convex shapes map to grid cells and how a fixed grid and a keyed, movable one answer
 * contact and nearest queries. The first tests use small worlds whose answers can be worked out by
 * hand; the last builds seeded random worlds and compares both grids with a plain loop over the
 * shapes. A unit may lie in several cells, yet a contact query must report it once. Units are
 * numbered from 1, because a search that finds nothing returns 0.
 */
#include "game/network/interest/dynamic_grid_2d.h"
#include "game/network/interest/static_grid_2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Korvane {
namespace {

using Cells = std::vector<CellLocation>;

// Keeps the cells in the order the shape visits them, repeats included, so comparing with a list
// also checks the walking order.
Cells CoverOf(const IConvex2D& shape, const IGridDimensions2D& grid)
{
    Cells cells;
    shape.Supercover(grid, [&](CellLocation cell) { cells.push_back(cell); });
    return cells;
}

// 4 x 4 cells of 10 from the origin.
StaticGrid2D<int> SmallGrid()
{
    return StaticGrid2D<int>({0, 0}, 40, 40, 10);
}

TEST(SpatialShapes, CoverTheCellsTheyMayTouch)
{
    StaticGrid2D<int> grid = SmallGrid();
    struct Row {
        const char* name;
        Cells cover;
        Cells expected;
    };
    // A cell index is the position divided by the cell side, held to the last cell at the far
    // edge: 20 / 10 = 2 is column 2, while 40 / 10 = 4 becomes 3. The box ending at -5 counts as
    // column 0, since -0.5 loses its fraction towards zero. The circle spans 10 to 20 on both
    // axes, hence columns and rows 1 to 2. The cached shape ignores the one-cell grid it is asked
    // with.
    const std::vector<Row> rows = {
        {"a point on a border is in the larger cell", CoverOf(Point({20, 5}), grid), {{2, 0}}},
        {"a point on the far edge is in the last cell", CoverOf(Point({40, 40}), grid), {{3, 3}}},
        {"a point outside takes the nearest edge cell", CoverOf(Point({-5, 100}), grid), {{0, 3}}},
        {"a box right of the grid covers nothing", CoverOf(AABB({45, 0}, 5, 5), grid), {}},
        {"a box below the grid covers nothing", CoverOf(AABB({0, 41}, 5, 5), grid), {}},
        {"a box ending less than a cell before column 0 still covers it",
         CoverOf(AABB({-15, 0}, {-5, 5}), grid),
         {{0, 0}}},
        {"a circle covers its bounding square column by column",
         CoverOf(Circle(15, 15, 5), grid),
         {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
        {"a zero-length line covers the cell of its end", CoverOf(Line(15, 15, 15, 15), grid), {{1, 1}}},
        {"a line through a corner steps in x", CoverOf(Line(5, 5, 15, 15), grid), {{0, 0}, {1, 0}, {1, 1}}},
        {"a line backwards", CoverOf(Line(35, 5, 5, 5), grid), {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {"a line leaving the grid is walked on", CoverOf(Line(-15, 5, 15, 5), grid), {{0, 0}, {1, 0}}},
        {"a cached shape keeps the cover of its own grid",
         CoverOf(CachedShape(grid, Circle(15, 15, 5)), StaticGrid2D<int>({0, 0}, 10, 10, 10)),
         {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.cover.size(), row.expected.size());
        EXPECT_TRUE(row.cover == row.expected);
    }
}

TEST(SpatialShapes, TouchAtTheBoundaryAndProjectOnAnyAxis)
{
    // Contact includes the boundary: 3 * 3 + 4 * 4 = 25 equals the squared radius, while 4.01
    // brings the sum to about 25.08.
    EXPECT_TRUE(Utility::Touch(Circle(0, 0, 5), Point({3, 4})));
    EXPECT_FALSE(Utility::Touch(Circle(0, 0, 5), Point({3, 4.01f})));
    EXPECT_TRUE(Utility::Touch(AABB({0, 0}, 2, 2), AABB({2, 0}, 2, 2)));
    EXPECT_FALSE(Utility::Touch(AABB({0, 0}, 2, 2), AABB({2.1f, 0}, 2, 2)));
    EXPECT_TRUE(Utility::Touch(Line(0, 0, 10, 10), Point({5, 5})));
    EXPECT_FALSE(Utility::Touch(Line(0, 0, 10, 10), Point({5, 6})));
    EXPECT_FALSE(Utility::Touch(Line(0, 0, 10, 0), Point({12, 0})));  // beyond the end, on its line
    // A zero-length line is never proven apart by its own test.
    EXPECT_FALSE(Line(1, 1, 1, 1).NoContactCertainty(Point({100, 100})));
    EXPECT_EQ(Utility::IntervalDistance(0, 1, 1, 2), 0.0f);

    float min = 0, max = 0;
    // The corners (0, 0), (2, 0), (0, 3) and (2, 3) give x - y = 0, 2, -3 and -1. The axis is used
    // as given, without scaling it to unit length.
    AABB({0, 0}, 2, 3).Project({1, -1}, min, max);
    EXPECT_EQ(min, -3.0f);
    EXPECT_EQ(max, 2.0f);

    EXPECT_EQ(AABB({0, 0}, 2, 2).DistanceSquared({1, 1}), 0.0f);
    EXPECT_EQ(AABB({0, 0}, 2, 2).DistanceSquared({5, 6}), 25.0f);
    // The radius comes off before squaring: 4 - 1 = 3 gives 9, not 16 - 1.
    EXPECT_EQ(Circle(0, 0, 1).DistanceSquared({4, 0}), 9.0f);
    EXPECT_EQ(Line(0, 0, 10, 0).DistanceSquared({5, 3}), 9.0f);
    EXPECT_EQ(Line(0, 0, 10, 0).DistanceSquared({13, 4}), 25.0f);
}

TEST(SpatialGrid, RefusesDimensionsItCannotCutIntoCells)
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    struct Row {
        float width, height, cell;
        const char* message;
    };
    // The first row breaks two rules at once and expects the message about width and height, so
    // that check must come before the one on the cell size.
    const std::vector<Row> rows = {
        {0, 10, 0, "Width and height must be greater than zero"},
        {10, -1, 5, "Width and height must be greater than zero"},
        {10, 10, 0, "Cell width and height must be greater than zero"},
        {infinity, 10, 5, "Width and height must can't be infinite"},
        {10, 10, infinity, "Cell size can't be infinte"},
    };
    for (const Row& row : rows) {
        // Messages are compared letter for letter, so rewording one in the grid breaks this test.
        // Reaching ADD_FAILURE means that nothing was thrown.
        try {
            StaticGrid2D<int> grid({0, 0}, row.width, row.height, row.cell);
            ADD_FAILURE() << row.message;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), row.message);
        }
    }
    // A part cell counts as a whole one: 250 / 100 = 2.5 gives 3 columns, the last reaching beyond
    // the width.
    StaticGrid2D<int> wide({0, 0}, 250, 100, 100);
    EXPECT_EQ(wide.Columns(), 3);
    EXPECT_EQ(wide.Rows(), 1);
    // This constructor takes a centre, a radius and a cell side: the corner is at 10 - 5 = 5, and
    // a width of 10 cut by 2 makes 5 columns.
    StaticGrid2D<int> round({10, 10}, 5, 2);
    EXPECT_EQ(round.TopLeft(), glm::vec2(5, 5));
    EXPECT_EQ(round.Columns(), 5);
}

TEST(SpatialGrid, NearestSearchWidensByPassesUpToItsLimit)
{
    StaticGrid2D<int> grid({0, 0}, 100, 100, 10);
    EXPECT_EQ(grid.GetNearest({50, 50}), 0);  // empty

    grid.Add(1, Point({65, 50}));  // 15 away: only the pass of radius 20 finds it
    EXPECT_EQ(grid.GetNearest({50, 50}), 1);
    EXPECT_EQ(grid.GetNearest({50, 50}, 15.0f), 0);  // exactly at the limit: not below it
    EXPECT_EQ(grid.GetNearest({50, 50}, 15.5f), 1);
    EXPECT_EQ(grid.GetNearestWhich({50, 50}, [](int unit) { return unit != 1; }), 0);

    // Both units lie within radius 20, so the pass must compare its candidates by distance;
    // stopping at the first hit could return unit 1.
    grid.Add(2, Point({50, 38}));  // 12 away, in a later cell of the same pass
    EXPECT_EQ(grid.GetNearest({50, 50}), 2);
    grid.Add(3, Point({52, 50}));
    EXPECT_EQ(grid.GetNearest({50, 50}, 4.0f), 3);  // one pass, at the limit below the cell side
    EXPECT_EQ(grid.GetNearest({50, 50}, 1.5f), 0);
}

TEST(SpatialGrid, ContactReportsEachUnitOnceAndKeepsItsStatistics)
{
    StaticGrid2D<int> grid = SmallGrid();
    grid.Add(1, Circle(20, 20, 3));     // four cells
    grid.Add(2, AABB({50, 50}, 5, 5));  // wholly outside: counted, stored nowhere
    EXPECT_EQ(grid.Count(), 2);

    std::vector<int> found;
    // The query covers the same four cells that hold unit 1, so the unit is met repeatedly and
    // must be reported once.
    grid.Contact(AABB({12, 12}, {28, 28}), [&](int unit) { found.push_back(unit); });
    EXPECT_EQ(found, std::vector<int>{1});
    found.clear();
    grid.Contact(AABB({40, 40}, 20, 20), [&](int unit) { found.push_back(unit); });
    EXPECT_TRUE(found.empty());

    EXPECT_EQ(grid.FirstContact(Point({35, 35})), 0);
    EXPECT_EQ(grid.AverageCellsSearched(), 0.5f);  // halfway to the one location visited
    EXPECT_EQ(grid.FirstContact(Point({21, 21})), 1);
    EXPECT_EQ(grid.AverageCellsSearched(), 0.5f);  // a find leaves it

    found.clear();
    grid.ContactWhich(AABB({12, 12}, {28, 28}), [](int) { return true; }, [&](int unit) { found.push_back(unit); });
    EXPECT_EQ(found, std::vector<int>{1});
    // Each of the four cells searched holds unit 1, so 4 / 4 = 1. The cells searched move halfway
    // from 0.5 towards 4: (0.5 + 4) / 2 = 2.25.
    EXPECT_EQ(grid.AverageUnitsPerCell(), 1.0f);
    EXPECT_EQ(grid.AverageCellsSearched(), 2.25f);

    // A query that covers no cell leaves no 0 / 0 behind.
    grid.ContactWhich(AABB({100, 100}, 5, 5), [](int) { return true; }, [](int) {});
    EXPECT_EQ(grid.AverageUnitsPerCell(), 0.0f);

    grid.Clear();
    EXPECT_EQ(grid.Count(), 0);
    EXPECT_EQ(grid.FirstContact(Point({21, 21})), 0);
}

TEST(SpatialGrid, DynamicUnitsMoveAndLeaveByKey)
{
    DynamicGrid2D<std::string, int> grid({0, 0}, 100, 100, 10);
    grid.Add("a", 1, Circle(15, 15, 2));
    grid.Add("b", 2, Point({80, 80}));
    EXPECT_THROW(grid.Add("a", 9, Point({50, 50})), std::invalid_argument);
    EXPECT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid["a"], 1);
    // From (50, 50) unit 2 is about 42.4 away and the circle of unit 1 about 47.5, so the limit of
    // 45 admits only unit 2. A stored 9 would win with distance 0.
    EXPECT_EQ(grid.GetNearest({50, 50}, 45.0f), 2);  // the duplicate left nothing behind

    grid.Update("a", Circle(85, 15, 2));
    EXPECT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid.FirstContact(AABB({10, 10}, 10, 10)), 0);
    EXPECT_EQ(grid.FirstContact(AABB({80, 10}, 10, 10)), 1);
    EXPECT_THROW(grid.Update("zz", Point({1, 1})), std::out_of_range);
    EXPECT_THROW((void)grid["zz"], std::out_of_range);

    EXPECT_TRUE(grid.Remove("a"));
    EXPECT_FALSE(grid.Remove("a"));
    EXPECT_FALSE(grid.Remove("zz"));
    EXPECT_EQ(grid.Count(), 1);
    EXPECT_EQ(grid.FirstContact(AABB({80, 10}, 10, 10)), 0);
    std::vector<int> units;
    grid.ForEachUnit([&](int unit) { units.push_back(unit); });
    EXPECT_EQ(units, std::vector<int>{2});

    // Clear must forget the keys too, or adding "b" again would throw as a duplicate.
    grid.Clear();
    grid.Add("b", 3, Point({1, 1}));
    EXPECT_EQ(grid.Count(), 1);
    EXPECT_EQ(grid.GetNearest({0, 0}), 3);
}

// Held through the grid interface, a static and a dynamic grid of the same units answer every query alike.
TEST(SpatialGrid, BothKindsAnswerThroughTheGridInterface)
{
    StaticGrid2D<int> still({0, 0}, 100, 100, 10);
    DynamicGrid2D<int, int> moving({0, 0}, 100, 100, 10);
    const std::pair<int, Shape2D> units[] = {{1, Circle(15, 15, 6)}, {2, Point({60, 20})}, {3, AABB({40, 40}, 10, 30)}};
    for (const auto& [unit, shape] : units) {
        still.Add(unit, shape);
        moving.Add(unit, unit, shape);
    }
    for (IGrid2D<int>* grid : std::initializer_list<IGrid2D<int>*>{&still, &moving}) {
        EXPECT_EQ(grid->Count(), 3);
        std::vector<int> found;
        // Through the interface the callback returns a bool: true goes on, false ends the search.
        grid->Contact(AABB({0, 0}, 100, 100), [&](const int& unit) {
            found.push_back(unit);
            return true;
        });
        EXPECT_EQ(std::set<int>(found.begin(), found.end()), (std::set<int>{1, 2, 3}));
        EXPECT_EQ(found.size(), 3u) << "each unit once";
        found.clear();
        grid->ContactWhich(
            AABB({0, 0}, 100, 100), [](const int& unit) { return unit != 2; },
            [&](const int& unit) {
                found.push_back(unit);
                return found.size() < 1;  // stops after the first
            });
        EXPECT_EQ(found.size(), 1u);
        EXPECT_EQ(grid->FirstContact(Point({45, 60})), 3);
        EXPECT_EQ(grid->FirstContactWhich(Point({15, 15}), [](const int& unit) { return unit != 1; }), 0);
        EXPECT_EQ(grid->GetNearest({58, 22}), 2);
        EXPECT_EQ(grid->GetNearest({90, 90}, 5.0f), 0);
        // With unit 2 filtered out, the corner (50, 40) of unit 3 is nearest, 8 and 18 off and so
        // about 19.7 away; the limit of 10 in the next check excludes it.
        EXPECT_EQ(grid->GetNearestWhich({58, 22}, [](const int& unit) { return unit != 2; }), 3);
        EXPECT_EQ(grid->GetNearestWhich({58, 22}, 10.0f, [](const int& unit) { return unit != 2; }), 0);
    }
}

// Random shapes inside a random grid: every contact and nearest query agrees with a search over all units.
TEST(SpatialGrid, AgreesWithABruteForceSearchOverRandomWorlds)
{
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
        glm::vec2 topLeft(uniform(-500, 500), uniform(-500, 500));
        float width = uniform(50, 800), height = uniform(50, 800);
        glm::vec2 cell(uniform(5, 120), uniform(5, 120));
        auto inside = [&] { return glm::vec2(topLeft.x + uniform(0, width), topLeft.y + uniform(0, height)); };
        auto shapeAt = [&](int kind) -> Shape2D {
            glm::vec2 a = inside(), b = inside();
            // The kind can be negative, because two callers cast a 32-bit random number to int.
            // The remainder then lies between -3 and 0, and -1, -2 and -3 go to the default, a
            // line.
            switch (kind % 4) {
                case 0: {
                    // Capping the radius at half of each side keeps the clamp's lower bound from
                    // passing its upper one. The circle then stays inside the grid; shapes that
                    // meet only outside it might share no cell, and the two searches would
                    // disagree.
                    float r = uniform(0, std::min({60.0f, width / 2, height / 2}));
                    a = glm::clamp(a, topLeft + r, topLeft + glm::vec2(width, height) - r);
                    return Circle(a, r);
                }
                case 1:
                    return AABB(glm::min(a, b), glm::max(a, b));
                case 2:
                    return Point(a);
                default:
                    return Line(a, a + (b - a) * 0.2f);
            }
        };
        StaticGrid2D<int> grid(topLeft, width, height, cell);
        DynamicGrid2D<int, int> dynamic(topLeft, width, height, cell);
        std::vector<Shape2D> shapes;
        int count = std::uniform_int_distribution<int>(0, 120)(random);
        for (int i = 1; i <= count; ++i) {
            shapes.push_back(shapeAt(static_cast<int>(random())));
            grid.Add(i, shapes.back());
            // The unit is first placed at an unrelated shape, so the queries below depend on
            // Update having moved it.
            dynamic.Add(i, i, shapeAt(static_cast<int>(random())));
            dynamic.Update(i, shapes.back());
        }
        for (int query = 0; query < 40; ++query) {
            Shape2D probe = shapeAt(query);
            std::set<int> expected;
            for (int i = 1; i <= count; ++i)
                if (Utility::Touch(probe.Get(), shapes[i - 1].Get()))
                    expected.insert(i);
            std::vector<int> found, foundDynamic;
            grid.Contact(probe.Get(), [&](int unit) { found.push_back(unit); });
            dynamic.Contact(probe.Get(), [&](int unit) { foundDynamic.push_back(unit); });
            // The sets compare which units were found; the size check after them catches a unit
            // reported twice.
            EXPECT_EQ(std::set<int>(found.begin(), found.end()), expected) << "query " << query;
            EXPECT_EQ(found.size(), expected.size());
            EXPECT_EQ(std::set<int>(foundDynamic.begin(), foundDynamic.end()), expected);

            glm::vec2 position = inside();
            float nearest = std::numeric_limits<float>::infinity();
            for (const Shape2D& shape : shapes)
                nearest = std::min(nearest, shape.Get().DistanceSquared(position));
            int unit = grid.GetNearest(position);
            // Distances are compared and not units, because ties occur: two boxes around the
            // position are both 0 away. Exact equality works since both sides come from the same
            // DistanceSquared on the same shapes.
            if (count == 0)
                EXPECT_EQ(unit, 0);
            else
                EXPECT_EQ(shapes[unit - 1].Get().DistanceSquared(position), nearest);
        }
    }
}

}  // namespace
}  // namespace Korvane
