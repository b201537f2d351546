#include "app/canvas/tool_dispatch.h"

namespace bw {
namespace {

void add(CanvasActions& out, CanvasStep step, Tool tool, PointF at, Mods mods) {
    out.items[out.count++] = CanvasAction{step, tool, at, mods};
}

}  // namespace

CanvasActions plan_canvas_actions(const PointerFrame& f, const DispatchState& s) {
    CanvasActions out;
    if (s.page_empty || s.transform_open) return out;
    const Tool tool = s.tool;
    // The armed colour eyedropper takes the click; no tool starts a drag or clicks. Drags
    // already in progress still follow the pointer and end.
    if (f.drag_started && !s.colour_pick_armed) add(out, CanvasStep::DragStart, tool, f.press, f.mods);
    if (f.dragging && f.pointer_known()) add(out, CanvasStep::Drag, tool, *f.pointer, f.mods);
    if (f.drag_stopped) add(out, CanvasStep::DragStop, tool, f.pointer.value_or(f.press), f.mods);
    if (f.clicked && f.pointer_known())
        add(out, s.colour_pick_armed ? CanvasStep::ColourPick : CanvasStep::Click, tool, *f.pointer, f.mods);
    if (f.double_clicked && f.pointer_known() && !s.colour_pick_armed)
        add(out, CanvasStep::DoubleClick, tool, *f.pointer, f.mods);
    return out;
}

}  // namespace bw
