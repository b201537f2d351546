// The Move tool: a drag moves the selected layers (pixel layers by whole pixels, the
// fraction carried to the next frame) or, pressed inside the selection, lifts the selected
// pixels into a layer of their own and moves that with the selection's outline; magenta
// guides show when the moved layer lines up with the page or another layer. A click picks
// the layer under the pointer. The current layer's frame is drawn while nothing is
// selected.
#pragma once

#include <vector>

#include "app/canvas/tool_actions.h"

namespace bw {

// Distance (page pixels) within which edges and centres count as lined up.
inline constexpr float kGuideTolerance = 0.01f;

// The tool's entry points (see tool_actions.h).
void move_drag_start(AppState& app, const ToolPointer& p);
void move_drag(AppState& app, const ToolPointer& p);
void layer_move_stop(AppState& app, const ToolPointer& p);
void floating_selection_stop(AppState& app, const ToolPointer& p);
void move_click(AppState& app, const ToolPointer& p);
void draw_move_layer_frame(AppState& app, CanvasPainter& painter);
void draw_alignment_guides(AppState& app, CanvasPainter& painter);

// Replaces `guides` with the lines where the left edge, centre or right edge (top, middle,
// bottom) of `moved`, the moving layer's rectangle, meets the page's edges and centre or
// those of another visible layer (their rectangles from `layer_rects`). One guide per
// position.
void rebuild_alignment_guides(const AppState& app, LayerId moving, const RectF& moved, std::vector<Guide>& guides);

// Moves the selection by whole pixels; what leaves the page is lost, and a selection with
// nothing left is removed.
void shift_selection(Document& doc, int32_t dx, int32_t dy);

}  // namespace bw
