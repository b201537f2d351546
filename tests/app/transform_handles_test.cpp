// The transform frame's geometry: which handle the pointer takes, the resize cursors, and
// how drags of the handles, the inside and the rotation zone change the rectangle and angle.
#include "app/canvas/transform_handles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/canvas/transform_frame.h"
#include "canvas_fakes.h"

namespace bw {
namespace {

constexpr RectF kFrame{100, 100, 300, 200};  // on screen; centre (200, 150)
constexpr PointF kCentre{200, 150};

// A hit is a kind plus a code whose dx and dy are -1, 0 or 1 for the side they name, so a Handle
// hit with {0, 0} means the inside of the frame, not a handle. Reach is a straight distance: (307,
// 154) lies √(7² + 4²) ≈ 8.1 points from the handle at (300, 150) and takes it, while 10 points is
// too far.
TEST(TransformHandles, WhatThePointerIsOver) {
    struct Case {
        const char* name;
        PointF point;
        float angle;
        bool rotation_allowed;
        HandleHit hit;
    };
    using K = TransformDragKind;
    const Case cases[] = {
        {"on the top-left corner", {101, 99}, 0, true, {K::Handle, {-1, -1}}},
        {"within 9 points of the right edge's middle", {307, 154}, 0, true, {K::Handle, {1, 0}}},
        {"10 points off the bottom edge's middle is outside", {200, 210}, 0, true, {K::Rotate, {0, 0}}},
        {"inside, away from the handles", {150, 130}, 0, true, {K::Handle, {0, 0}}},
        {"outside without rotation is nothing", {50, 50}, 0, false, {K::None, {0, 0}}},
        // Turned a quarter: the screen's top-right region holds the frame's bottom-right corner.
        {"a turned frame's handles turn with it", rotate_point({300, 200}, kCentre, 90), 90, true, {K::Handle, {1, 1}}},
    };
    for (const Case& c : cases) EXPECT_EQ(handle_hit_test(kFrame, kCentre, c.angle, c.rotation_allowed, c.point), c.hit) << c.name;

    // A frame 12 points high: three handles within reach, the nearest wins.
    EXPECT_EQ(handle_hit_test(RectF{0, 0, 100, 12}, {50, 6}, 0, true, {1, 4}).code, (HandleCode{-1, 0}));
    // Two handles at the same distance: the earlier one in handle order.
    const RectF flat{0, 0, 10, 0};
    // With no height the three left handles share (0, 0) and the top and bottom middles share (5,
    // 0), all 2.5 points from the pointer, so order alone decides.
    EXPECT_EQ(handle_hit_test(flat, {5, 0}, 0, true, {2.5f, 0}).code, (HandleCode{-1, -1}));
}

// The cursor follows the handle's direction plus the frame's angle, taken to the nearest 45°, and
// opposite directions share a cursor. The right handle points at 0°: turned by 20° it stays
// horizontal, turned by 30° it is past 22.5° and becomes diagonal. The top handle at 350° points
// at 270 + 350 = 620, or 260°, nearest to 270°, so it is vertical.
TEST(TransformHandles, ResizeCursorsFollowTheTurn) {
    using C = ResizeCursor;
    struct Case {
        HandleCode code;
        float angle;
        C cursor;
    };
    const Case cases[] = {
        {{1, 0}, 0, C::Horizontal},    {{-1, 0}, 0, C::Horizontal},  {{0, 1}, 0, C::Vertical},
        {{1, 1}, 0, C::DiagonalDown},  {{-1, -1}, 0, C::DiagonalDown}, {{1, -1}, 0, C::DiagonalUp},
        {{-1, 1}, 0, C::DiagonalUp},   {{1, 0}, 90, C::Vertical},     {{1, 0}, 45, C::DiagonalDown},
        {{1, 0}, 30, C::DiagonalDown}, {{1, 0}, 20, C::Horizontal},   {{0, -1}, 350, C::Vertical},
    };
    for (const Case& c : cases)
        EXPECT_EQ(handle_cursor(c.code, c.angle), c.cursor) << int{c.code.dx} << "," << int{c.code.dy} << " at " << c.angle;
}

// Sets initial and rect to the same rectangle, as for a transform that has not been changed yet.
// Proportions are kept unless the caller passes false.
LayerTransform open_at(RectF rect, float angle = 0, bool keep_ratio = true) {
    LayerTransform t;
    t.initial = t.rect = rect;
    t.angle = angle;
    t.keep_ratio = keep_ratio;
    return t;
}

// Screen y grows downwards, so positive degrees go clockwise, the same way as the frame's angle.
PointF on_circle(float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180;
    return {kCentre.x + 100 * std::cos(a), kCentre.y + 100 * std::sin(a)};
}

// The new angle is the angle at the press plus the turn of the pointer about the centre, brought
// into 0 to 360: 10 - 40 = -30 becomes 330. With Shift, 37 goes to 30, the nearest multiple of 15.
// In the last case 359.995 has to become 0, because the 0.01 tolerance would not accept it as it
// stands.
TEST(TransformHandles, RotationDrags) {
    struct Case {
        const char* name;
        float start_angle, turned;  // degrees the pointer goes round the centre
        bool shift;
        float angle;
    };
    const Case cases[] = {
        {"follows the pointer round the centre", 10, 25, false, 35},
        {"Shift rounds to 15° steps", 0, 37, true, 30},
        {"below zero wraps", 10, -40, false, 330},
        {"just short of a full turn is none", 359.99f, 0.005f, false, 0},
    };
    for (const Case& c : cases) {
        LayerTransform t = open_at(RectF{0, 0, 200, 100}, c.start_angle);
        start_transform_drag(t, {TransformDragKind::Rotate, {0, 0}}, on_circle(0));
        // The pivot is the centre passed in, in screen points. It differs on purpose from this
        // rectangle's own centre, (100, 50), so a step that worked out the pivot from the
        // rectangle would fail here.
        transform_drag_step(t, on_circle(c.turned), 1.0f, kCentre, Mods{.shift = c.shift});
        EXPECT_NEAR(t.angle, c.angle, 0.01) << c.name;
        EXPECT_EQ(t.rect, (RectF{0, 0, 200, 100})) << c.name;
    }
}

// The move is divided by the zoom, turned back into the frame's axes and applied to the sides the
// handle names. For the corner moved by (20, 100) the factors are 220 / 200 = 1.1 and 200 / 100 =
// 2; 2 is farther from 1, so both sides double to 400 × 200 with the top-left corner fixed.
TEST(TransformHandles, HandleAndInsideDrags) {
    struct Case {
        const char* name;
        HandleCode handle;
        PointF moved;  // screen points
        Mods mods;
        // The transform's own setting. Shift inverts it for the step, whichever way it is set.
        bool keep_ratio;
        float zoom;
        float angle;
        RectF rect;
    };
    const RectF start{100, 100, 300, 200};  // 200 × 100 page pixels
    const Case cases[] = {
        {"the inside moves the whole rectangle", {0, 0}, {20, -10}, {}, true, 2, 0, {110, 95, 310, 195}},
        {"an edge moves its own side only", {1, 0}, {50, 30}, {}, false, 1, 0, {100, 100, 350, 200}},
        {"the left edge keeps the right side", {-1, 0}, {50, 0}, {}, false, 1, 0, {150, 100, 300, 200}},
        {"Alt resizes about the centre", {1, 0}, {50, 0}, {.alt = true}, false, 1, 0, {50, 100, 350, 200}},
        {"keep proportion: an edge's factor sizes both sides about the centre of the other axis", {1, 0}, {100, 0}, {},
         true, 1, 0, {100, 75, 400, 225}},
        {"keep proportion: a corner takes the factor farther from 1", {1, 1}, {20, 100}, {}, true, 1, 0,
         {100, 100, 500, 300}},
        {"Shift frees the aspect when keep proportion is on", {1, 1}, {20, 100}, {.shift = true}, true, 1, 0,
         {100, 100, 320, 300}},
        {"Shift keeps the aspect when keep proportion is off", {1, 1}, {20, 100}, {.shift = true}, false, 1, 0,
         {100, 100, 500, 300}},
        {"past the opposite side leaves one pixel", {1, 0}, {-500, 0}, {}, false, 1, 0, {100, 100, 101, 200}},
        {"the top-left corner past both sides", {-1, -1}, {900, 900}, {}, false, 1, 0, {299, 199, 300, 200}},
        {"the pointer's move is read in the frame's turned axes", {1, 0}, {0, 40}, {}, false, 1, 90,
         {100, 100, 340, 200}},
        {"screen points are divided by the zoom", {0, 1}, {0, 60}, {}, false, 2, 0, {100, 100, 300, 230}},
    };
    for (const Case& c : cases) {
        LayerTransform t = open_at(start, c.angle, c.keep_ratio);
        // The press is far from every handle on purpose: only the distance moved since the press
        // counts, not where the pointer is relative to the side.
        const PointF p0{500, 500};
        start_transform_drag(t, {TransformDragKind::Handle, c.handle}, p0);
        transform_drag_step(t, {p0.x + c.moved.x, p0.y + c.moved.y}, c.zoom, {0, 0}, c.mods);
        // Turning the move back through 90° leaves small float errors, so the sides are compared
        // with a tolerance; the angle is not touched by these drags and must match exactly.
        EXPECT_NEAR(t.rect.left, c.rect.left, 1e-3) << c.name;
        EXPECT_NEAR(t.rect.top, c.rect.top, 1e-3) << c.name;
        EXPECT_NEAR(t.rect.right, c.rect.right, 1e-3) << c.name;
        EXPECT_NEAR(t.rect.bottom, c.rect.bottom, 1e-3) << c.name;
        EXPECT_EQ(t.angle, c.angle) << c.name;
    }
}

TEST(TransformHandles, EveryStepStartsFromTheRectangleAtThePress) {
    LayerTransform t = open_at(RectF{0, 0, 100, 100}, 0, false);
    start_transform_drag(t, {TransformDragKind::Handle, {1, 0}}, {0, 0});
    // Each step measures from the press at x = 0, so the last pointer at 20 gives a right side of
    // 120. Adding the steps up would give 100 + 10 + 30 + 20 = 160.
    for (float x : {10.0f, 30.0f, 20.0f}) transform_drag_step(t, {x, 0}, 1, {0, 0}, {});
    EXPECT_EQ(t.rect, (RectF{0, 0, 120, 100})) << "steps do not add up";
    // The drag above was never ended, so its kind is still Handle, and a None hit must leave it
    // that way.
    start_transform_drag(t, {TransformDragKind::None, {0, 0}}, {0, 0});
    EXPECT_EQ(t.drag.kind, TransformDragKind::Handle) << "a press on nothing starts no drag";
}

TEST(TransformHandles, TheCanvasFrameTakesTheDrag) {
    auto app = test::page_state(400, 300);
    app->view_zoom = 2;
    app->view_pan = {10, 10};
    LayerTransform t = open_at(RectF{50, 50, 150, 100});  // on screen (110, 110)–(310, 210)
    app->layer_transform = t;
    CanvasPainter painter;
    // Taken after the zoom and pan are set, since the painter's view is what places the frame on
    // screen.
    painter.view = canvas_view(*app);
    PointerFrame f;
    // One frame can both start a drag and move it: the handle is chosen at press, then the step
    // runs to pointer. The 20 screen points are 10 page pixels at zoom 2, so the width goes from
    // 100 to 110 and the height from 50 to 55 about y = 75.
    f.drag_started = f.dragging = true;
    f.press = {310, 160};  // the right handle
    f.pointer = PointF{330, 160};
    transform_frame(*app, painter, f);
    EXPECT_EQ(app->layer_transform->rect, (RectF{50, 47.5f, 160, 102.5f})) << "keeps proportion: 10 % wider and taller";
    EXPECT_EQ(painter.cursor, CanvasCursor::ResizeHorizontal);

    // The frame that reports the release still has dragging set, and it must end the drag.
    f = PointerFrame{};
    f.dragging = f.drag_stopped = true;
    f.pointer = PointF{330, 160};
    transform_frame(*app, painter, f);
    EXPECT_EQ(app->layer_transform->drag.kind, TransformDragKind::None);

    // With no drag running the cursor comes from the hover point. After the drag the frame covers
    // (110, 105)–(330, 215) on screen, so (600, 500) is outside it and (200, 160) is inside, clear
    // of the handles.
    f = PointerFrame{};
    painter.hover = PointF{600, 500};
    transform_frame(*app, painter, f);
    EXPECT_EQ(painter.cursor, CanvasCursor::Arrow) << "the rotation zone keeps the ordinary pointer";
    painter.hover = PointF{200, 160};
    transform_frame(*app, painter, f);
    EXPECT_EQ(painter.cursor, CanvasCursor::Move);
}

}  // namespace
}  // namespace bw
