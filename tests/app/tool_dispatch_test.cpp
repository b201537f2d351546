// Which tool acts on which gesture, in which order, and what it is handed.
#include "app/canvas/tool_dispatch.h"

#include <gtest/gtest.h>

#include <string>

#include "app/canvas/tool_actions.h"
#include "canvas_fakes.h"

namespace bw {
namespace {

using namespace test;

// The pointer (40, 30) and the press point (10, 20) differ on purpose, so a test can tell from an
// action's screen point which of the two it was built from. The five flags are passed straight
// through, so a caller can combine gestures freely, including ones that share a frame.
PointerFrame frame_with(bool started, bool dragging, bool stopped, bool clicked, bool double_clicked) {
    PointerFrame f;
    f.pointer = PointF{40, 30};
    f.press = {10, 20};
    f.drag_started = started;
    f.dragging = dragging;
    f.drag_stopped = stopped;
    f.clicked = clicked;
    f.double_clicked = double_clicked;
    return f;
}

// Reduces a plan to its steps in order, so a comparison checks which actions come and in what
// sequence, without their tool, point or modifiers.
std::vector<CanvasStep> steps(const CanvasActions& a) {
    std::vector<CanvasStep> out;
    for (const CanvasAction& x : a) out.push_back(x.step);
    return out;
}

using S = CanvasStep;

TEST(ToolDispatch, PlansTheFrameInOrder) {
    const DispatchState pen{.tool = Tool::Pen};
    // A quick drag can begin, move and end within one frame. The three steps must then still come
    // as start, move, stop, or the tool would be asked to move or finish something it never began.
    const CanvasActions all = plan_canvas_actions(frame_with(true, true, true, false, false), pen);
    EXPECT_EQ(steps(all), (std::vector{S::DragStart, S::Drag, S::DragStop}));
    EXPECT_EQ(all[0].screen, (PointF{10, 20})) << "a drag starts where the button went down";
    EXPECT_EQ(all[1].screen, (PointF{40, 30})) << "and follows the pointer";
    EXPECT_EQ(all[0].tool, Tool::Pen);

    // The frame that completes a double click reports both flags, so the tool gets its Click first
    // and the DoubleClick after it.
    const CanvasActions dbl = plan_canvas_actions(frame_with(false, false, false, true, true), pen);
    EXPECT_EQ(steps(dbl), (std::vector{S::Click, S::DoubleClick}));

    PointerFrame unknown = frame_with(false, true, false, true, false);
    // Only the pointer is cleared; the press point is still set. The plan has to come out empty
    // even so, because neither the drag nor the click falls back on the press.
    unknown.pointer.reset();
    EXPECT_TRUE(plan_canvas_actions(unknown, pen).size() == 0) << "drags and clicks need the pointer's position";
}

TEST(ToolDispatch, NothingReachesTheToolsOfAnEmptyPageOrAnOpenTransform) {
    // With every gesture flag set, an empty plan can only come from the page_empty or
    // transform_open state given below.
    const PointerFrame f = frame_with(true, true, true, true, true);
    EXPECT_EQ(plan_canvas_actions(f, {.tool = Tool::Select, .page_empty = true}).size(), 0u);
    EXPECT_EQ(plan_canvas_actions(f, {.tool = Tool::Select, .transform_open = true}).size(), 0u);
}

TEST(ToolDispatch, TheArmedColourEyedropperTakesTheClick) {
    // The flags passed below include the double click too: one ColourPick replaces both Click and
    // DoubleClick, and the Move tool sees neither.
    const DispatchState armed{.tool = Tool::Move, .colour_pick_armed = true};
    EXPECT_EQ(steps(plan_canvas_actions(frame_with(false, false, false, true, true), armed)),
              (std::vector{S::ColourPick}));
    // A drag in progress still follows the pointer and ends; none starts.
    EXPECT_EQ(steps(plan_canvas_actions(frame_with(true, true, true, false, false), armed)),
              (std::vector{S::Drag, S::DragStop}));
}

// A table whose every entry writes its name into a log.
std::string g_log;
// The lambda captures nothing and reaches the log as a namespace-scope variable. The space after
// each name is why the expected strings end in a space.
#define LOGGER(name) [](AppState&, const ToolPointer&) { g_log += std::string(name) + " "; }

ToolEntryPoints logging_table() {
    ToolEntryPoints t;
    for (size_t i = 0; i < kToolCount; ++i) {
        t.drag_start[i] = LOGGER("start");
        t.click[i] = LOGGER("click");
        t.double_click[i] = LOGGER("double");
    }
    t.move_drag = LOGGER("move");
    t.selection_drag = LOGGER("selection");
    t.gradient_drag = LOGGER("gradient");
    t.eraser_drag = LOGGER("eraser");
    t.pen_drag = LOGGER("pen");
    t.text_drag = LOGGER("text");
    t.shape_drag = LOGGER("shape");
    t.text_drag_stop = LOGGER("/text");
    // This entry and gradient_stop look at pen_stroke as well as logging. Together they pin the
    // moment a stroke ends: after the layer move stops and before the gradient stops.
    t.layer_move_stop = [](AppState& app, const ToolPointer&) {
        g_log += "/move ";
        if (app.doc.pen_stroke) g_log += "(stroke still on) ";
    };
    t.gradient_stop = [](AppState& app, const ToolPointer&) {
        if (!app.doc.pen_stroke) g_log += "(strokes ended) ";
        g_log += "/gradient ";
    };
    t.floating_stop = LOGGER("/floating");
    t.selection_stop = LOGGER("/selection");
    t.shape_stop = LOGGER("/shape");
    t.colour_pick = LOGGER("pick");
    return t;
}

TEST(ToolDispatch, DragsRunEveryPartInOrderAndTheStrokeToolsOnlyWhenActive) {
    auto app = page_state(100, 100);
    const ToolEntryPoints t = logging_table();
    struct Case {
        Tool tool;
        const char* drag;
    };
    // Move, selection, gradient, text and shape parts run whichever tool is current; the eraser
    // and pen parts appear just in their own tool's row, between gradient and text.
    const Case cases[] = {
        {Tool::Move, "move selection gradient text shape "},
        {Tool::Eraser, "move selection gradient eraser text shape "},
        {Tool::Pen, "move selection gradient pen text shape "},
    };
    for (const Case& c : cases) {
        // Entries append to the shared log, so it is emptied before each run; otherwise the
        // previous tool's names would lead the next result.
        g_log.clear();
        run_canvas_action(*app, t, CanvasAction{S::Drag, c.tool, {5, 5}, {}}, 0, std::nullopt);
        EXPECT_EQ(g_log, c.drag) << tool_name(c.tool);
    }
    g_log.clear();
    // A stroke has to exist before the stop. Without it, the "(stroke still on)" mark would be
    // missing from the log, and the order of ending it could not be seen.
    app->doc.pen_stroke.emplace(2, StrokeState{});
    run_canvas_action(*app, t, CanvasAction{S::DragStop, Tool::Pen, {5, 5}, {}}, 0, std::nullopt);
    EXPECT_EQ(g_log, "/text /move (stroke still on) (strokes ended) /gradient /floating /selection /shape ");
}

TEST(ToolDispatch, HandlersGetThePointMappedWithTheViewTheySee) {
    auto app = page_state(100, 100);
    app->canvas_rect = {{100, 50}, {900, 650}};
    app->view_zoom = 2;
    app->view_pan = {10, 20};
    // Static, so that the captureless lambdas below can use it. It outlives the test body, so it
    // is cleared before use in case the test runs again in the same process.
    static std::vector<PointF> seen;
    seen.clear();
    ToolEntryPoints t;
    // A pen stroke that grows a notebook to the left moves the view; the next part sees it.
    t.drag_start[static_cast<size_t>(Tool::Pen)] = [](AppState& a, const ToolPointer& p) {
        seen.push_back(p.image);
        // Moves the pan from 10 to −54, as a handler that changes the view would. The image point
        // has to be worked out anew for each handler; one computed earlier would be 32 image
        // pixels off at zoom 2.
        a.view_pan.x -= 64;
    };
    t.pen_drag = [](AppState&, const ToolPointer& p) { seen.push_back(p.image); };
    const Mods shift{.shift = true};
    run_canvas_action(*app, t, CanvasAction{S::DragStart, Tool::Pen, {130, 90}, shift}, 1.5, 0.5f);
    // Same screen point as the DragStart above, so any difference between the two recorded points
    // comes from the changed pan.
    run_canvas_action(*app, t, CanvasAction{S::Drag, Tool::Pen, {130, 90}, shift}, 1.5, 0.5f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (PointF{10, 10}));  // (130 − 100 − 10) / 2, (90 − 50 − 20) / 2
    // (130 − 100 + 54) / 2 = 42; y is unchanged because the pan moved sideways only.
    EXPECT_EQ(seen[1], (PointF{42, 10}));
    const ToolPointer p = tool_pointer(*app, CanvasAction{S::Click, Tool::Pen, {130, 90}, shift}, 1.5, 0.5f);
    EXPECT_TRUE(p.mods.shift);
    EXPECT_EQ(p.time, 1.5);
    EXPECT_EQ(p.pressure, 0.5f);
}

TEST(ToolDispatch, TheProgramsTableGivesTheSelectToolItsEntries) {
    const ToolEntryPoints& t = canvas_tools();
    // The per-tool arrays are indexed by the enum's numeric value, which needs the explicit cast.
    EXPECT_NE(t.drag_start[static_cast<size_t>(Tool::Select)], nullptr);
    EXPECT_NE(t.click[static_cast<size_t>(Tool::Select)], nullptr);
    EXPECT_NE(t.selection_stop, nullptr);
    EXPECT_NE(t.selection, nullptr);
}

}  // namespace
}  // namespace bw
