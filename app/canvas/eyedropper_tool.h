// The two eyedroppers of the canvas. The Eyedropper tool takes the colour of the composed
// page and gives it to the tool it was chosen from, which becomes current again. The colour
// dialog's eyedropper, while armed, takes the exact colour of the current layer's pixel as
// the dialog's target colour instead of any tool's click.
#pragma once

#include <vector>

#include "app/canvas/tool_actions.h"

namespace bw {

// Makes `tool` current. Choosing the Eyedropper remembers the tool it was chosen from in
// `previous_tool` (choosing it again keeps that one).
void make_tool_current(AppState& app, Tool tool);

// The composed page's pixel at (floor(x), floor(y)) becomes the colour of `previous_tool`
// (`apply_picked_colour`); a point outside the page changes nothing.
void sample_canvas_colour(AppState& app, PointF image, double time);

// The Eyedropper tool's click (see tool_actions.h).
void eyedropper_click(AppState& app, const ToolPointer& p);

// The colour dialog's eyedropper: whether it waits for a click; the click; and the frame's
// keys, where an Escape press disarms it (also when a shortcut took the key as well).
bool colour_pick_armed(const AppState& app);
void colour_pick_click(AppState& app, const ToolPointer& p);
void colour_pick_keys(AppState& app, const std::vector<InputEvent>& events);

}  // namespace bw
