// The Text tool on the canvas: its pointer entry points (press, mouse selection, click,
// double click; the Move tool's double click on a text), and the overlay of the box being
// edited: its frame, the selection and the blinking caret. The editing itself is
// text_session.h; the keys are text_edit_keys.h.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "app/canvas/tool_actions.h"
#include "core/render/text_caret.h"

namespace bw {

// The tool's entry points (see tool_actions.h).
void text_drag_start(AppState& app, const ToolPointer& p);
void text_drag(AppState& app, const ToolPointer& p);
void text_drag_stop(AppState& app, const ToolPointer& p);
void text_click(AppState& app, const ToolPointer& p);
void text_double_click(AppState& app, const ToolPointer& p);
void move_tool_double_click(AppState& app, const ToolPointer& p);
void draw_text_editing(AppState& app, CanvasPainter& painter);

// Shown for the first half second after an edit, then half a second on, half off.
bool text_caret_visible(double time, double last_edit);

// The selection's highlight: per line it touches, a quad (page points, clockwise from the
// top-left) one line high from its first selected stop to its last, longer by 0.3 line
// heights where the selection goes on past the line's end; turned with the box.
std::vector<std::array<PointF, 4>> text_selection_quads(const TextBoxMetrics& m, size_t start, size_t end);

}  // namespace bw
