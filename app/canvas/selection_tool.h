// The Select tool: rectangle (optionally with round corners), ellipse and lasso drags,
// combined with the current selection by the selection mode, one undo step per real change,
// and the marching ants of the selection and of the shape being dragged.
#pragma once

#include <cstdint>
#include <vector>

#include "app/canvas/tool_actions.h"

namespace bw {

// The tool's entry points (see tool_actions.h).
void selection_drag_start(AppState& app, const ToolPointer& p);
void selection_drag(AppState& app, const ToolPointer& p);
void selection_drag_stop(AppState& app, const ToolPointer& p);
void selection_click(AppState& app, const ToolPointer& p);
void draw_selection_overlays(AppState& app, CanvasPainter& painter);

// Combines a page-sized shape mask with the selection by `sel_mode` (new, add, subtract)
// and records the undo step when the selection changed. Subtracting with no selection
// changes nothing.
void apply_selection_mask(AppState& app, std::vector<uint8_t> mask);

}  // namespace bw
