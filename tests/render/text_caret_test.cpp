#include "core/render/text_caret.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/render/text_box.h"

namespace bw {
namespace {

// Two lines: "ab" with stops at 0, 10, 20 and "abc" with stops at 0, 10, 20, 30.
TextBoxMetrics two_lines() {
    TextBoxMetrics m;
    m.caret_stops = {{0, 0}, {10, 0}, {20, 0}, {0, 1}, {10, 1}, {20, 1}, {30, 1}};
    m.origin = {100, 50};
    m.line_count = 2;
    m.line_height = 20;
    m.centre = {120, 70};
    return m;
}

TEST(TextCaret, RectStandsOnTheStopAndClampsTheIndex) {
    const TextBoxMetrics m = two_lines();
    struct Case {
        size_t index;
        PointF top;
    };
    const Case cases[] = {{0, {100, 50}}, {4, {110, 70}}, {6, {130, 70}}, {99, {130, 70}}};
    for (const Case& c : cases) {
        const auto [top, bottom] = caret_rect(m, c.index);
        EXPECT_EQ(top, c.top) << c.index;
        EXPECT_EQ(bottom, (PointF{c.top.x, c.top.y + 20})) << c.index;
    }
}

TEST(TextCaret, RotatedCaretTurnsAboutTheBoxCentre) {
    TextBoxMetrics m = two_lines();
    m.angle = 90;
    m.centre = m.origin;  // the caret at the origin then turns in place
    const auto [top, bottom] = caret_rect(m, 0);
    EXPECT_NEAR(top.x, 100, 1e-4);
    EXPECT_NEAR(top.y, 50, 1e-4);
    // Its "down" points left on screen.
    EXPECT_NEAR(bottom.x, 80, 1e-4);
    EXPECT_NEAR(bottom.y, 50, 1e-4);
}

TEST(TextCaret, HitTestPicksTheLineThenTheNearestStop) {
    const TextBoxMetrics m = two_lines();
    struct Case {
        PointF point;
        size_t index;
    };
    const Case cases[] = {
        {{104, 55}, 0},   // nearest to the first stop
        {{105, 55}, 0},   // exactly between two stops: the earlier one
        {{106, 55}, 1},
        {{500, 55}, 2},   // far right: the line's end
        {{115, 0}, 1},    // above the box: line 0
        {{125, 900}, 5},  // below the box: the last line
        {{90, 75}, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(caret_index_at(m, c.point), c.index) << c.point.x << "," << c.point.y;

    TextBoxMetrics flat = m;
    flat.line_height = 0;  // treated as 0.001: anything below the origin is on the last line
    EXPECT_EQ(caret_index_at(flat, {100, 50.01f}), 3u);

    TextBoxMetrics turned = m;
    turned.angle = 90;
    for (size_t i = 0; i < turned.caret_stops.size(); ++i) {
        const auto [top, bottom] = caret_rect(turned, i);
        const PointF mid{(top.x + bottom.x) / 2, (top.y + bottom.y) / 2};
        EXPECT_EQ(caret_index_at(turned, mid), i) << "a click on a turned caret finds it again";
    }
}

TEST(TextCaret, VerticalMovesKeepTheColumnAndStopAtTheEnds) {
    const TextBoxMetrics m = two_lines();
    struct Case {
        size_t index;
        int32_t delta;
        size_t want;
    };
    const Case cases[] = {
        {1, +1, 4}, {2, +1, 5}, {6, -1, 2}, {4, -1, 1},
        {2, -1, 0},  // up from line 0: the very first stop
        {3, +1, 6},  // down from the last line: the end, even from its start
        {99, -1, 2}, {0, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(caret_vertical_move(m, c.index, c.delta), c.want) << c.index << " " << c.delta;
}

TEST(TextCaret, MetricsOfABox) {
    ShapeObject b;
    b.tool = Tool::Text;
    b.a = {10.5f, -3.4f};
    b.angle = 12;
    b.text = "";
    b.style.font_size = 2;
    TextBoxMetrics m = text_box_metrics(b);
    EXPECT_EQ(m.line_count, 1u);
    EXPECT_EQ(m.caret_stops.size(), 1u);
    EXPECT_EQ(m.origin, (PointF{14, 0})) << "corner rounded half away, margin 3 for a size of 2";
    EXPECT_FLOAT_EQ(m.line_height, 6 + 28 * 6.0f / 1121);
    const auto [w, h] = text_box_size(b);
    EXPECT_EQ(m.centre, (PointF{11 + w / 2, -3 + h / 2}));
    EXPECT_EQ(m.angle, 12);

    b.text = "one\ntwo\n";
    b.style.font_size = 40;
    m = text_box_metrics(b);
    EXPECT_EQ(m.line_count, 3u);
    EXPECT_EQ(m.caret_stops.size(), 9u);
    EXPECT_EQ(m.origin, (PointF{21, 7}));
}

}  // namespace
}  // namespace bw
