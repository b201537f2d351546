// The Select tool's shape masks: rectangles with round corners, ellipses, lassos.
#include "app/canvas/selection_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bw {
namespace {

// Masks are stored row by row, so the index is y * w + x, widened before the product.
uint8_t at(const std::vector<uint8_t>& m, uint32_t w, uint32_t x, uint32_t y) { return m[size_t{y} * w + x]; }
// Counts fully selected pixels; one with a value between 0 and 255 would not be counted.
size_t count(const std::vector<uint8_t>& m) { return static_cast<size_t>(std::count(m.begin(), m.end(), 255)); }

TEST(SelectionShapes, DragsMakeRectanglesSquaresEllipsesAndCircles) {
    // The corners may come in any order: x runs from 50 back to 10 and is sorted.
    EXPECT_EQ(selection_drag_rect({50, 40}, {10, 60}, false), (RectF{10, 40, 50, 60}));
    // The drag measures 40 by 20 and the longer side wins. The start corner stays fixed, so y
    // grows from 40 to 80.
    EXPECT_EQ(selection_drag_rect({50, 40}, {10, 60}, true), (RectF{10, 40, 50, 80})) << "side 40 towards the pointer";
    // The start is the centre, and the distances 10 and 5 to the pointer are the radii.
    const SelectionEllipse e = selection_drag_ellipse({50, 50}, {60, 55}, false);
    EXPECT_EQ(e.centre, (PointF{50, 50}));
    EXPECT_EQ(e.rx, 10);
    EXPECT_EQ(e.ry, 5);
    const SelectionEllipse c = selection_drag_ellipse({50, 50}, {60, 55}, true);
    EXPECT_EQ(c.rx, 10);
    EXPECT_EQ(c.ry, 10);
}

TEST(SelectionShapes, RectanglesTakeThePixelsWhoseCentresTheyHold) {
    // Column 2 has its centre at 2.5, right of 2.2, and column 6 at 6.5, on the edge. Row 3 has
    // its centre at 3.5, below the edge at 3.
    const auto m = rect_selection_mask(20, 10, {2.2f, 1.0f, 6.5f, 3.0f}, 0);
    EXPECT_EQ(count(m), 5u * 2) << "columns 2..6 (a centre on the edge counts), rows 1..2";
    EXPECT_EQ(at(m, 20, 2, 1), 255);
    EXPECT_EQ(at(m, 20, 6, 1), 255);
    EXPECT_EQ(at(m, 20, 7, 1), 0);
    EXPECT_EQ(at(m, 20, 5, 3), 0);
    const auto clipped = rect_selection_mask(20, 10, {-100, -100, 100, 100}, 0);
    EXPECT_EQ(count(clipped), 200u) << "held to the page";
}

TEST(SelectionShapes, RoundCornersCutTheCornerPixels) {
    const auto m = rect_selection_mask(100, 100, {10, 10, 60, 40}, 10);
    // The corner circle has its centre at (20, 20) and radius 10. The pixel's centre (10.5, 10.5)
    // is about 13.4 away, that of (13, 13) about 9.2.
    EXPECT_EQ(at(m, 100, 10, 10), 0) << "the very corner is outside the corner circle";
    EXPECT_EQ(at(m, 100, 13, 13), 255);
    EXPECT_EQ(at(m, 100, 35, 10), 255) << "the straight edge is whole";
    EXPECT_EQ(at(m, 100, 10, 25), 255);
    EXPECT_EQ(at(m, 100, 59, 39), 0);
    // A radius beyond half the short side is held to it: the short sides become half circles.
    const auto pill = rect_selection_mask(100, 100, {10, 10, 60, 40}, 1000);
    // The radius becomes 15, half of the height 30. This pixel's centre is about 14.5 from the
    // circle's centre (25, 25), that of (11, 11) about 19.
    EXPECT_EQ(at(pill, 100, 10, 25), 255);
    EXPECT_EQ(at(pill, 100, 11, 11), 0);
    // A negative radius acts like 0, so the whole rectangle is selected.
    EXPECT_EQ(count(rect_selection_mask(100, 100, {10, 10, 60, 40}, -3)), 50u * 30);
}

TEST(SelectionShapes, EllipsesNeedBothRadii) {
    const auto m = ellipse_selection_mask(120, 120, {{50, 50}, 10, 5});
    EXPECT_EQ(at(m, 120, 50, 50), 255);
    // The centre (59.5, 49.5) gives 0.95² + 0.1² = 0.9125, below 1 and so inside; column 60 starts
    // beyond the radius.
    EXPECT_EQ(at(m, 120, 59, 49), 255);
    EXPECT_EQ(at(m, 120, 60, 50), 0);
    EXPECT_EQ(at(m, 120, 50, 55), 0);
    EXPECT_EQ(at(m, 120, 50, 54), 255);
    EXPECT_EQ(count(ellipse_selection_mask(120, 120, {{50, 50}, 10, 0})), 0u);
}

TEST(SelectionShapes, LassosFillEvenOdd) {
    const std::vector<PointF> square{{1, 1}, {9, 1}, {9, 5}, {1, 5}};
    EXPECT_EQ(count(lasso_selection_mask(10, 10, square)), 8u * 4);
    const std::vector<PointF> line{{1, 1}, {5, 5}, {9, 9}};
    EXPECT_EQ(count(lasso_selection_mask(10, 10, line)), 0u) << "all points on one line";
    // A path that runs round twice over the middle leaves the middle out.
    const std::vector<PointF> twice{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 0}};
    // From the centre of (1, 5) a line to the right meets the path at x 2, 8 and 10, an odd
    // number, so it is inside. From (5, 5) it meets 8 and 10, an even number.
    const auto m = lasso_selection_mask(12, 12, twice);
    EXPECT_EQ(at(m, 12, 1, 5), 255);
    EXPECT_EQ(at(m, 12, 5, 5), 0);
    // Columns 0 to 4 and rows 0 to 2 are what the page keeps of it.
    const std::vector<PointF> off{{-20, -20}, {5, -20}, {5, 3}, {-20, 3}};
    EXPECT_EQ(count(lasso_selection_mask(10, 10, off)), 5u * 3) << "cut at the page's edges";
}

}  // namespace
}  // namespace bw
