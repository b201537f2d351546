/*
 * Runs one planned canvas action by calling the matching handlers from the tool table. Starts and
 * clicks go to the single entry of the action's tool, while a drag or its end passes through a
 * fixed series of handlers, which decide for themselves whether they have work in progress.
 */
#include "app/canvas/tool_actions.h"

#include "core/render/layer_ops.h"

namespace bw {
namespace {

size_t index_of(Tool t) {
    const size_t i = static_cast<size_t>(t);
    // A tool number beyond the table uses entry 0, which keeps the array access in range.
    return i < kToolCount ? i : 0;
}

void call(PointerHandler h, AppState& app, const ToolPointer& p) {
    // Empty entries are skipped here, so callers need no null test.
    if (h) h(app, p);
}

}  // namespace

ToolPointer tool_pointer(const AppState& app, const CanvasAction& a, double time, std::optional<float> pressure) {
    // The view is computed anew on each call, so the same screen point can map to another page
    // point after a handler has moved the view.
    return ToolPointer{canvas_view(app).to_image(a.screen), a.screen, a.mods, time, pressure};
}

void run_canvas_action(AppState& app, const ToolEntryPoints& t, const CanvasAction& a, double time,
                       std::optional<float> pressure) {
    const size_t tool = index_of(a.tool);
    switch (a.step) {
        case CanvasStep::DragStart: call(t.drag_start[tool], app, tool_pointer(app, a, time, pressure)); break;
        case CanvasStep::Click: call(t.click[tool], app, tool_pointer(app, a, time, pressure)); break;
        case CanvasStep::DoubleClick: call(t.double_click[tool], app, tool_pointer(app, a, time, pressure)); break;
        case CanvasStep::ColourPick: call(t.colour_pick, app, tool_pointer(app, a, time, pressure)); break;
        case CanvasStep::Drag:
            // The view can move between the parts (a pen stroke growing a notebook): each
            // part gets the point mapped with the view it sees.
            call(t.move_drag, app, tool_pointer(app, a, time, pressure));
            call(t.selection_drag, app, tool_pointer(app, a, time, pressure));
            call(t.gradient_drag, app, tool_pointer(app, a, time, pressure));
            // Only the eraser and pen parts are held back by the tool; text_drag, for one, checks
            // the session's state itself.
            if (a.tool == Tool::Eraser) call(t.eraser_drag, app, tool_pointer(app, a, time, pressure));
            if (a.tool == Tool::Pen) call(t.pen_drag, app, tool_pointer(app, a, time, pressure));
            call(t.text_drag, app, tool_pointer(app, a, time, pressure));
            call(t.shape_drag, app, tool_pointer(app, a, time, pressure));
            break;
        case CanvasStep::DragStop: {
            // Shift and the other keys are read at the release.
            const ToolPointer p = tool_pointer(app, a, time, pressure);
            // Unlike in a drag, the point is mapped once, so all stop handlers see the same page
            // position. Pen and eraser strokes end between the layer move and the gradient.
            call(t.text_drag_stop, app, p);
            call(t.layer_move_stop, app, p);
            end_gestures(app.doc);
            call(t.gradient_stop, app, p);
            call(t.floating_stop, app, p);
            call(t.selection_stop, app, p);
            call(t.shape_stop, app, p);
            break;
        }
    }
}

}  // namespace bw
