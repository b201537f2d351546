// The program's table of tool entry points. A tool plugs in by naming its handlers here;
// an empty entry does nothing, so a tool that has not arrived yet simply does not act.
#include "app/canvas/eraser_tool.h"
#include "app/canvas/eyedropper_tool.h"
#include "app/canvas/move_tool.h"
#include "app/canvas/pen_tool.h"
#include "app/canvas/selection_tool.h"
#include "app/canvas/shape_tool.h"
#include "app/canvas/text_tool.h"
#include "app/canvas/tool_actions.h"
#include "app/canvas/transform_frame.h"

namespace bw {
namespace {

constexpr size_t at(Tool t) { return static_cast<size_t>(t); }

ToolEntryPoints make_table() {
    ToolEntryPoints t;
    // Move: drag start moves the selected layers or lifted pixels, a click selects the
    // layer under the point, a double click on a text opens it for editing; drag, stop
    // (layer move, floating selection) and the layer frame and guides overlays.
    // Arrow, Rectangle, Circle, Line (straight), Polygon: drag start ends the text editing
    // and starts a pending shape; drag and stop of the pending shape.
    // Pen (freehand Line): drag start and click begin a stroke; the pen drag step and the
    // brush circle. Gradient: drag start, drag, stop and its line.
    // Text: drag start begins editing at the point; mouse selection drag and stop; click and
    // double click; the editing overlay. Eyedropper: click samples the page.
    // Eraser: drag start and click start an eraser stroke; the eraser drag step and circle.
    // The colour dialog's eyedropper: armed test and its click. The layer transform frame.

    t.drag_start[at(Tool::Move)] = move_drag_start;
    t.click[at(Tool::Move)] = move_click;
    t.move_drag = move_drag;
    t.layer_move_stop = layer_move_stop;
    t.floating_stop = floating_selection_stop;
    t.move_frame = draw_move_layer_frame;
    t.guides = draw_alignment_guides;
    t.transform_frame = transform_frame;

    t.drag_start[at(Tool::Select)] = selection_drag_start;
    t.click[at(Tool::Select)] = selection_click;
    t.selection_drag = selection_drag;
    t.selection_stop = selection_drag_stop;
    t.selection = draw_selection_overlays;

    for (Tool shape : {Tool::Arrow, Tool::Rectangle, Tool::Circle, Tool::Line, Tool::Polygon})
        t.drag_start[at(shape)] = shape_drag_start;
    t.shape_drag = shape_drag;
    t.shape_stop = shape_drag_stop;
    t.drag_start[at(Tool::Gradient)] = gradient_drag_start;
    t.gradient_drag = gradient_drag;
    t.gradient_stop = gradient_drag_stop;
    t.gradient_line = draw_gradient_line;

    t.drag_start[at(Tool::Pen)] = pen_drag_start;
    t.click[at(Tool::Pen)] = pen_click;
    t.pen_drag = pen_drag_step;
    t.drag_start[at(Tool::Eraser)] = eraser_drag_start;
    t.click[at(Tool::Eraser)] = eraser_click;
    t.eraser_drag = eraser_drag_step;
    t.brush_circles = draw_brush_circles;

    t.click[at(Tool::Eyedropper)] = eyedropper_click;
    t.colour_pick_keys = colour_pick_keys;
    t.colour_pick_armed = colour_pick_armed;
    t.colour_pick = colour_pick_click;

    t.drag_start[at(Tool::Text)] = text_drag_start;
    t.click[at(Tool::Text)] = text_click;
    t.double_click[at(Tool::Text)] = text_double_click;
    t.double_click[at(Tool::Move)] = move_tool_double_click;
    t.text_drag = text_drag;
    t.text_drag_stop = text_drag_stop;
    t.text_editing = draw_text_editing;
    return t;
}

}  // namespace

const ToolEntryPoints& canvas_tools() {
    static const ToolEntryPoints table = make_table();
    return table;
}

}  // namespace bw
