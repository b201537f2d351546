/*
 * Checks how a new shape is combined with an existing selection, which points count as selected,
 * and how the outline is built. Masks are bytes in row order. Combining merges byte by byte, while
 * the point test and the outline treat 128 and above as selected.
 */
#include "core/render/selection_ops.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bw {
namespace {

TEST(SelectionOps, CombineModes) {
    const std::vector<uint8_t> existing{0, 100, 255, 255};
    const std::vector<uint8_t> fresh{50, 50, 0, 255};
    struct Case {
        SelectionMode mode;
        bool with_existing;
        std::optional<std::vector<uint8_t>> out;
    };
    const Case cases[] = {
        {SelectionMode::New, true, fresh},
        {SelectionMode::Add, true, std::vector<uint8_t>{50, 100, 255, 255}},
        {SelectionMode::Subtract, true, std::vector<uint8_t>{0, 100, 255, 0}},
        {SelectionMode::Subtract, false, fresh},  // no selection yet: the shape becomes it
        {SelectionMode::Add, false, fresh},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(combine_selection(c.with_existing ? &existing : nullptr, fresh, c.mode), c.out)
            << static_cast<int>(c.mode);
    }
    // Subtracting a shape that covers everything leaves no selection.
    EXPECT_FALSE(combine_selection(&existing, std::vector<uint8_t>(4, 255), SelectionMode::Subtract));
    EXPECT_FALSE(combine_selection(nullptr, std::vector<uint8_t>(4, 0), SelectionMode::New));
}

TEST(SelectionOps, PointTest) {
    SelectionMask m;
    m.width = 3;
    m.height = 2;
    m.mask = {0, 127, 128, 255, 0, 200};
    struct Case {
        PointF p;
        bool in;
    };
    const Case cases[] = {{{2.5f, 0.2f}, true},   {{1.9f, 0.9f}, false}, {{-0.5f, 1}, false},
                          {{2.99f, 1.5f}, true},  {{3.0f, 1}, false},    {{0.5f, 1.5f}, true},
                          {{NAN, 1.2f}, true},    {{1e30f, 0}, false}};
    // Coordinates are cut down to a pixel: (1.9, 0.9) reads the 127 and is out, (2.5, 0.2) reads
    // the 128 and is in. At x -0.5 the point must be refused before the cut, since column 0 of
    // that row is selected. A NaN x acts as column 0.
    for (const Case& c : cases) EXPECT_EQ(point_in_selection(m, c.p), c.in) << c.p.x << "," << c.p.y;
}

TEST(SelectionOps, OutlineFollowsBoundaryEdges) {
    const auto one = selection_outline({0, 0, 0, 0, 255, 0, 0, 0, 0}, 3, 3);
    // The order is part of the check: horizontal edges come first, then vertical ones.
    const std::vector<OutlineSegment> expected{{1, 1, 2, 1}, {1, 2, 2, 2}, {1, 1, 1, 2}, {2, 1, 2, 2}};
    EXPECT_EQ(one, expected);
    // A full 2 × 2 mask: eight edges along its border, none inside.
    const auto full = selection_outline({255, 255, 255, 128}, 2, 2);
    EXPECT_EQ(full.size(), 8u);
    for (const auto& s : full) {
        EXPECT_TRUE(s.x0 == s.x1 ? (s.x0 == 0 || s.x0 == 2) : (s.y0 == 0 || s.y0 == 2));
    }
    EXPECT_TRUE(selection_outline({127}, 1, 1).empty());
}

}  // namespace
}  // namespace bw
