/*
 * Drives the pen, eraser, shape and gradient tools by calling their start, step and stop functions
 * with made-up pointers, then checks layers, pixels, recorded strokes and undo steps. The tools
 * share one AppState: the document holds the layers and the pen stroke in progress, while
 * preferences, view and the shape or gradient being dragged sit beside it. A drag must be started
 * before it is stepped. Pen and eraser drags are closed by end_gestures, shape and gradient drags
 * by their own stop function. The width functions are also tested alone, with plain numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/canvas/eraser_tool.h"
#include "app/canvas/pen_tool.h"
#include "app/canvas/shape_tool.h"
#include "app/commands/layer_commands.h"
#include "core/model/undo_history.h"
#include "core/render/ink_paint.h"
#include "core/render/layer_ops.h"
#include "drawing_fixtures.h"

namespace bw {
namespace {

using testing::id_of;
using testing::layer_names;
using testing::pixel_of;
using testing::rect_selection;
using testing::state_with_layers;

// Puts the same point in both of the pointer's positions, so a test gives one coordinate pair
// whatever the zoom.
ToolPointer at(float x, float y, double time = 0, std::optional<float> pressure = std::nullopt, Mods mods = {}) {
    return ToolPointer{PointF{x, y}, PointF{x, y}, mods, time, pressure};
}

// A stroke from `from` to `to` in `steps` pointer steps, 10 ms apart.
void stroke(AppState& app, PointF from, PointF to, int steps = 8, std::optional<float> pressure = std::nullopt) {
    // The press carries no pressure; a pressure given to this helper reaches the steps alone.
    pen_drag_start(app, at(from.x, from.y, 0));
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        pen_drag_step(app, at(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0.01 * i, pressure));
    }
    end_gestures(app.doc);
}

// The first star opens the optional ink and the second reaches its list, so the layer must exist,
// hold pixels and still keep strokes. The result refers into the live layer and is no snapshot.
const StrokeList& strokes_of(const AppState& app, const std::string& layer) {
    return **app.doc.find_layer(id_of(app, layer))->pixels()->ink;
}

TEST(PenWidth, TheSettingIsHeldToItsRangeAndSavedBack) {
    struct Case {
        float setting, used;
    };
    // Finite values are clamped to 1..500, but infinity falls back to 8 like NaN does, not to the
    // upper end of 500.
    const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 8}, {0.2f, 1}, {900, 500}, {12.5f, 12.5f},
                          {std::numeric_limits<float>::infinity(), 8}};
    for (const Case& c : cases) {
        auto app = state_with_layers(20, 20, {});
        app->prefs.pen.size = c.setting;
        begin_pen_stroke(*app, PointF{5, 5}, 0);
        // The corrected value must replace the setting as well. A NaN left in place would fail
        // here, since NaN equals nothing.
        EXPECT_EQ(app->prefs.pen.size, c.used) << c.setting;
        ASSERT_TRUE(app->doc.pen_stroke);
        EXPECT_EQ(app->doc.pen_stroke->second.size, c.used) << c.setting;
    }
}

TEST(PenWidth, PressureOrSpeedSetsTheFactorAndItNeverJumps) {
    float speed = 0;
    // The three results fit 0.35 + 0.65 × pressure, with pressure held to 0..1: 0.5 gives 0.35 +
    // 0.325 = 0.675, and 3.0 counts as 1.
    EXPECT_FLOAT_EQ(target_width_factor(0.0f, 5, 0.01, 8, speed), 0.35f);
    EXPECT_FLOAT_EQ(target_width_factor(3.0f, 5, 0.01, 8, speed), 1.0f);
    EXPECT_FLOAT_EQ(target_width_factor(0.5f, 5, 0.01, 8, speed), 0.675f);
    EXPECT_EQ(speed, 0.0f) << "pressure leaves the speed alone";

    // Slow: 1 pixel in 0.1 s barely thins; a long fast stroke settles near 35 %.
    EXPECT_GT(target_width_factor(std::nullopt, 1, 0.1, 8, speed), 0.98f);
    // The speed is passed by reference and carries over from call to call, so it is cleared before
    // a new series starts.
    speed = 0;
    float f = 1;
    // 40 pixels in 5 ms is 8 pixels per millisecond. The many calls give the carried speed time to
    // settle before the factor is read.
    for (int i = 0; i < 200; ++i) f = target_width_factor(std::nullopt, 40, 0.005, 8, speed);
    EXPECT_NEAR(f, 0.35f, 1e-3f);
    speed = 0;
    (void)target_width_factor(std::nullopt, 0.5f, 0.0, 8, speed);
    EXPECT_TRUE(std::isfinite(speed)) << "no time between steps counts as a millisecond";

    struct Case {
        float previous, target, distance, width, expected;
    };
    // The allowed change is 0.12 × distance ÷ half the width, so 4 is half of 8. For the 0.5 pen,
    // half is 0.25 and is raised to 0.5: 0.12 × 1 ÷ 0.5 = 0.24, hence 0.76. Without that floor the
    // step could fall by 0.48.
    const Case cases[] = {
        {1.0f, 0.35f, 1, 8, 0.97f},   // at most 0.12 × 1 ÷ 4 per step
        {0.35f, 1.0f, 20, 8, 0.95f},  // 0.6 allowed, 0.65 wanted
        {0.5f, 0.5004f, 2, 8, 0.5f},  // rounded to thousandths
        {1.0f, 0.35f, 1, 0.5f, 0.76f},  // thin pens divide by 0.5 at least
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(limited_width_factor(c.previous, c.target, c.distance, c.width), c.expected) << c.target;
}

TEST(PenStroke, GoesToTheLastStrokesLayerWhileItIsCurrent) {
    auto app = state_with_layers(60, 40, {{"Fundo", Rgba{255, 255, 255, 255}}});
    app->prefs.pen.color = Rgba{0, 0, 200, 255};
    stroke(*app, {5, 5}, {30, 5});
    stroke(*app, {5, 20}, {30, 20});
    // The first stroke made its own layer above the white one, and the second joined it instead of
    // adding another.
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"Fundo", "Linha 1"}));
    EXPECT_EQ(strokes_of(*app, "Linha 1").size(), 2u);
    EXPECT_EQ(app->doc.undo.size(), 2u) << "one undo step a stroke";
    const PixelBuffer& ink = *app->doc.find_layer(id_of(*app, "Linha 1"))->pixels()->pixels;
    EXPECT_EQ(pixel_of(ink, 15, 20)[2], 200);
    // Row 12 lies between the strokes on rows 5 and 20, so an empty pixel there shows that nothing
    // joined them.
    EXPECT_EQ(pixel_of(ink, 15, 12)[3], 0);
    ASSERT_TRUE(app->doc.dirty);
    EXPECT_EQ(app->doc.dirty->layer, id_of(*app, "Linha 1"));

    // Choosing another layer ends the run of strokes. The next stroke makes a layer directly above
    // the current one, which is why "Linha 2" lands under "Linha 1", and later strokes then follow
    // the new layer.
    app->doc.current_layer = id_of(*app, "Fundo");
    stroke(*app, {5, 30}, {30, 30});
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"Fundo", "Linha 2", "Linha 1"}));
    EXPECT_EQ(app->doc.current_layer, id_of(*app, "Linha 2"));
    EXPECT_EQ(app->doc.ink_layer, id_of(*app, "Linha 2"));
}

// Strokes on a page big enough for the pen to ready its buffers between strokes (the new
// layer's, then the copies of it): the pixels, and every undo and redo, match strokes drawn
// with no rest between them byte for byte.
TEST(PenStroke, AStrokeAfterARestPaintsIntoTheReadyCopyAndUndoesAsWithout) {
    const auto make = [] {
        auto app = state_with_layers(1024, 1024, {{"Fundo", Rgba{255, 255, 255, 255}}});
        app->current_tool = Tool::Pen;
        app->prefs.pen.color = Rgba{20, 0, 200, 255};
        app->prefs.pen.size = 12;
        return app;
    };
    auto rested = make(), hurried = make();
    const auto ink_of = [](const AppState& app) { return app.doc.find_layer(id_of(app, "Linha 1"))->pixels()->pixels; };
    const PointF lines[][2] = {{{40, 40}, {900, 300}}, {{60, 900}, {700, 80}}, {{500, 500}, {520, 980}}};
    // The loop variable must stay a reference: the first stroke is recognised by comparing its
    // address with that of the array's first element, and a copy would never match.
    for (const auto& line : lines) {
        // The first stroke makes the "Linha 1" layer: its buffers are made at rest too.
        const bool first = &line == &lines[0];
        keep_pen_spare(*rested);
        if (first) {
            ASSERT_TRUE(rested->pen_blank_layer.makes_blank(1024, 1024));
            ASSERT_TRUE(rested->pen_blank_before.makes_blank(1024, 1024));
        } else {
            ASSERT_TRUE(rested->pen_spare.copies(ink_of(*rested)));
        }
        // Waiting for the buffers before the serial is read below ensures that they were made
        // before the press. Otherwise the serial comparison after the stroke could fail by timing
        // alone.
        for (const PixelSpare* s : {&rested->pen_spare, &rested->pen_blank_layer, &rested->pen_blank_before}) s->wait();
        // Before the first stroke there is no "Linha 1" to look up, so a default SharedPixels
        // stands in for it.
        const SharedPixels before = first ? SharedPixels() : ink_of(*rested);
        // The bytes are copied out because the shared handle would show the same change if the
        // stroke painted into that buffer.
        const std::vector<uint8_t> before_bytes = before->data;
        const uint64_t press_serial = next_buffer_serial();
        stroke(*rested, line[0], line[1]);
        stroke(*hurried, line[0], line[1]);
        ASSERT_EQ(ink_of(*rested)->data, ink_of(*hurried)->data);
        EXPECT_EQ(before->data, before_bytes) << "the pixels before the stroke stay as they were";
        EXPECT_LT(ink_of(*rested)->serial(), press_serial) << "the stroke painted into a buffer made at rest";
        // The stroke has used up or outdated what was readied, so keep_pen_spare has to run again
        // before the next one, as it does at the top of the loop.
        EXPECT_FALSE(rested->pen_spare.copies(before));
        EXPECT_FALSE(rested->pen_blank_layer.makes_blank(1024, 1024));
    }
    // Another tool keeps no copy.
    keep_pen_spare(*rested);
    EXPECT_TRUE(rested->pen_spare.copies(ink_of(*rested)));
    rested->current_tool = Tool::Move;
    keep_pen_spare(*rested);
    EXPECT_FALSE(rested->pen_spare.copies(ink_of(*rested)));

    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(apply_undo(rested->doc));
        ASSERT_TRUE(apply_undo(hurried->doc));
        // The third undo takes back the stroke that made "Linha 1", so after it there is no such
        // layer to compare. On redo the layer is back from the first step, and no such guard is
        // needed.
        if (i < 2) EXPECT_EQ(ink_of(*rested)->data, ink_of(*hurried)->data) << "undo " << i;
    }
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(apply_redo(rested->doc));
        ASSERT_TRUE(apply_redo(hurried->doc));
        EXPECT_EQ(ink_of(*rested)->data, ink_of(*hurried)->data) << "redo " << i;
    }

}

TEST(PenStroke, RecordsPointsOnlyWhenThePointerMovesHalfAPixel) {
    auto app = state_with_layers(40, 40, {});
    pen_drag_start(*app, at(10, 10, 0));
    const uint64_t painted = app->doc.paint_revision;
    // The move is √(0.3² + 0.2²) ≈ 0.36 pixel from the recorded point, under the half pixel
    // needed, so it neither adds a point nor paints.
    pen_drag_step(*app, at(10.3f, 10.2f, 0.01));
    EXPECT_EQ(strokes_of(*app, "Linha 1")[0].points.size(), 1u);
    EXPECT_EQ(app->doc.paint_revision, painted);
    pen_drag_step(*app, at(12, 10, 0.02, 0.0f));
    const auto& points = strokes_of(*app, "Linha 1")[0].points;
    ASSERT_EQ(points.size(), 2u);
    // Points are stored relative to where the stroke began: 12 − 10 = 2.
    EXPECT_EQ(points[1].x, 2.0f);
    // Pressure 0 aims at 0.35; the step of 2 pixels lets the factor fall by 0.06.
    EXPECT_FLOAT_EQ(points[1].pressure, 0.94f);
}

TEST(PenStroke, ASelectionClipsTheStrokeAndTheLayerStopsKeepingStrokes) {
    auto app = state_with_layers(40, 40, {});
    app->doc.selection = rect_selection(40, 40, 0, 0, 20, 40);
    stroke(*app, {5, 10}, {35, 10}, 16);
    const Layer& l = app->doc.layers.back();
    // Strokes are replayed from the list and the page size alone, with no selection, so a replay
    // would also paint the part that was cut off here. The layer therefore keeps pixels without
    // strokes.
    EXPECT_FALSE(l.pixels()->ink);
    EXPECT_EQ(pixel_of(*l.pixels()->pixels, 10, 10)[3], 255);
    EXPECT_EQ(pixel_of(*l.pixels()->pixels, 30, 10)[3], 0);
}

TEST(PenStroke, ANotebookGrowsLeftUnderThePenAndTheViewFollows) {
    auto app = state_with_layers(1024, 1024, {});
    app->doc.notebook = true;
    app->view_zoom = 2.0f;
    pen_drag_start(*app, at(300, 300, 0));
    ASSERT_EQ(app->doc.width, 1024u);
    pen_drag_step(*app, at(20, 300, 0.1));
    const int64_t dx = app->doc.origin_x;
    ASSERT_GT(dx, 0) << "the page grew to the left";
    EXPECT_GE(int64_t{app->doc.width}, 1024 + dx);
    // Content moves right by dx page pixels, which at zoom 2 is 2 × dx on the screen, so the pan
    // goes back by as much. A growth of 100 would pan by −200.
    EXPECT_FLOAT_EQ(app->view_pan.x, -2.0f * static_cast<float>(dx)) << "the drawing stays under the pointer";
    const Layer& l = app->doc.layers.back();
    EXPECT_EQ(l.pixels()->x, 0);
    EXPECT_EQ(l.pixels()->pixels->width, app->doc.width);
    // The first dab moved with the content; the segment reaches the pointer's new place.
    const float page_x = 20.0f + static_cast<float>(dx);
    EXPECT_EQ(pixel_of(*l.pixels()->pixels, static_cast<uint32_t>(300 + dx), 300)[3], 255);
    EXPECT_EQ(pixel_of(*l.pixels()->pixels, static_cast<uint32_t>(page_x), 300)[3], 255);
    const Stroke& s = strokes_of(*app, l.name)[0];
    // The stroke's start has to shift along with the pixels, or the replay below would draw it dx
    // too far left.
    EXPECT_EQ(s.at_x, 300 + dx);
    // Replaying the strokes gives the pixels that were painted live.
    const PixelBuffer replay = render_ink(strokes_of(*app, l.name), app->doc.width, app->doc.height);
    EXPECT_EQ(replay.data, l.pixels()->pixels->data);
}

TEST(PenStroke, ANotebookGrowingUnderTheStrokeStopsTheViewFromRefitting) {
    // A fitted view refits every frame: were it kept, the page growing under the stroke
    // would rescale the view and the rest of the stroke would land away from the pointer.
    auto app = state_with_layers(1024, 1024, {});
    app->doc.notebook = true;
    app->fit_view = true;
    pen_drag_start(*app, at(100, 100, 0));
    EXPECT_TRUE(app->fit_view) << "nothing grew yet";
    // This time the pen nears the right edge, 24 pixels from the end of the 1024-pixel page.
    pen_drag_step(*app, at(1000, 100, 0.1));
    ASSERT_GT(app->doc.width, 1024u);
    EXPECT_FALSE(app->fit_view);
}

TEST(PenStroke, AClickLeavesADot) {
    auto app = state_with_layers(20, 20, {});
    // A click does the whole stroke by itself: it paints the dot and closes the stroke without
    // end_gestures.
    pen_click(*app, at(10, 10));
    EXPECT_FALSE(app->doc.pen_stroke);
    EXPECT_EQ(pixel_of(*app->doc.layers.back().pixels()->pixels, 10, 10)[3], 255);
}

TEST(Eraser, ADragErasesAlongThePathAndRecordsItsPoints) {
    auto app = state_with_layers(60, 20, {{"Linha 1", Rgba{0, 0, 0, 255}}});
    // The empty stroke list marks the layer as one that keeps strokes, which gives the eraser a
    // place to record its path.
    app->doc.layers[0].pixels()->ink = InkObject(StrokeList{});
    app->doc.current_layer = app->doc.layers[0].id;
    app->eraser_size = 6;
    eraser_drag_start(*app, at(5, 10));
    eraser_drag_step(*app, at(5, 10));
    eraser_drag_step(*app, at(50, 10));
    end_gestures(app->doc);
    const PixelBuffer& p = *app->doc.layers[0].pixels()->pixels;
    EXPECT_EQ(pixel_of(p, 30, 10)[3], 0);
    // Row 2 is 8 pixels from the path, well beyond the reach of an eraser of size 6, so it stays
    // opaque.
    EXPECT_EQ(pixel_of(p, 30, 2)[3], 255);
    const StrokeList& s = **app->doc.layers[0].pixels()->ink;
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].points.size(), 2u) << "a step that does not move records nothing";
    EXPECT_EQ(app->doc.undo.size(), 1u);
}

TEST(ShapeTool, ShiftSnapsLinesToFifteenDegrees) {
    // The angle is about 16.7°, and the nearest multiple of 15 is 15. The end turns about the
    // start and keeps its distance, √(100² + 30²) ≈ 104.4, instead of being projected onto the
    // snapped line.
    const PointF e = snap_to_15_degrees({0, 0}, {100, 30});
    EXPECT_NEAR(std::atan2(e.y, e.x) * 180 / 3.14159265f, 15.0f, 1e-3f);
    EXPECT_NEAR(std::hypot(e.x, e.y), 104.4f, 0.05f);

    auto app = state_with_layers(200, 200, {});
    app->current_tool = Tool::Rectangle;
    shape_drag_start(*app, at(10, 10));
    shape_drag(*app, at(50, 20, 0, {}, Mods{.shift = true}));
    EXPECT_TRUE(app->gesture.shape->square);
    // Shift is read again at every step, so letting go of it in mid-drag frees the rectangle.
    shape_drag(*app, at(50, 20));
    EXPECT_FALSE(app->gesture.shape->square);
    app->gesture.shape->tool = Tool::Circle;
    shape_drag(*app, at(100, 30, 0, {}, Mods{.shift = true}));
    EXPECT_EQ(app->gesture.shape->end, (PointF{100, 30})) << "Shift does nothing for circles";
}

TEST(ShapeTool, EachDragMakesANumberedLayerOnTopAndTinyDragsNothing) {
    auto app = state_with_layers(200, 200, {{"Fundo", Rgba{255, 255, 255, 255}}});
    app->doc.current_layer = app->doc.layers[0].id;
    app->current_tool = Tool::Rectangle;
    app->prefs.styles.rect.width = 9;
    shape_drag_start(*app, at(10, 10));
    // The drag spans about 1.4 pixels, too little for a shape: no layer and no undo step may come
    // of it.
    shape_drag(*app, at(11, 11));
    shape_drag_stop(*app, at(11, 11));
    EXPECT_EQ(app->doc.layers.size(), 1u);
    EXPECT_TRUE(app->doc.undo.empty());
    for (int i = 0; i < 3; ++i) {
        // A finished shape becomes the current layer. Going back to the bottom one first shows
        // that new shapes go on top of the stack, not directly above the current layer.
        app->doc.current_layer = app->doc.layers[0].id;
        shape_drag_start(*app, at(10, 10));
        shape_drag(*app, at(60, 40 + i));
        shape_drag_stop(*app, at(60, 40 + i));
    }
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"Fundo", "Retângulo 1", "Retângulo 2", "Retângulo 3"}));
    const Layer& top = app->doc.layers.back();
    ASSERT_TRUE(top.shape());
    // The last pass ends at y = 40 + 2 = 42, so the top layer is the shape drawn last.
    EXPECT_EQ(top.shape()->b, (PointF{60, 42}));
    EXPECT_EQ(top.shape()->style.width, 9.0f);
    EXPECT_EQ(app->doc.current_layer, top.id);
    EXPECT_FALSE(app->gesture.shape);
    EXPECT_EQ(app->doc.undo.size(), 3u);
}

TEST(GradientTool, MakesALayerInsideTheSelectionAndKeepsTheTool) {
    auto app = state_with_layers(40, 20, {});
    app->current_tool = Tool::Gradient;
    gradient_drag_start(*app, at(0, 0));
    gradient_drag(*app, at(1.9f, 0));
    gradient_drag_stop(*app, at(1.9f, 0));
    EXPECT_TRUE(app->doc.layers.empty()) << "shorter than 2 pixels";

    // The selection covers the left 20 columns while the drag crosses the full 40, so the gradient
    // must stop at the selection and not at the drag's end.
    app->doc.selection = rect_selection(40, 20, 0, 0, 20, 20);
    gradient_drag_start(*app, at(0, 0));
    gradient_drag(*app, at(40, 0));
    gradient_drag_stop(*app, at(40, 0));
    ASSERT_EQ(layer_names(*app), std::vector<std::string>{"Degradê 1"});
    const PixelBuffer& g = *app->doc.layers[0].pixels()->pixels;
    EXPECT_EQ(pixel_of(g, 5, 5)[3], 255);
    EXPECT_EQ(pixel_of(g, 30, 5)[3], 0) << "outside the selection";
    EXPECT_EQ(app->current_tool, Tool::Gradient);
    EXPECT_EQ(app->status_text, "Degradê criado em uma camada nova.");
    EXPECT_FALSE(app->gesture.gradient);
}

}  // namespace
}  // namespace bw
